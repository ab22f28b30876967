/*
 * Writes a 32-bar piece that ends rather than loops, section by section onto one Song. The parts
 * of a section play over the same chord string, so a tune and its chords must cover the same
 * number of bars to stay aligned. The kit is made before anything is played, since it draws on the
 * song's noise source, and finish comes last to mix what was placed. The drum calls follow one
 * another without a gap, because finish throws if a beat has no hit.
 */
#include "Song.h"
#include "Songs.h"

#include <string_view>

namespace songgen {

namespace {

// D minor, walking pace: a plucked figure under a flute. Lengths are in sixteenths.
constexpr std::string_view kHomeChords = "Dm:16 Bb:16 F:16 C:16 Dm:16 Bb:16 F:16 C:16";
// Both halves end on A, the chord that leads back to D minor; the second makes it A7, and the home
// section's Dm follows at bar 20.
constexpr std::string_view kAwayChords = "Gm:16 Dm:16 Bb:16 A:16 Gm:16 Dm:16 Bb:16 A7:16";
constexpr std::string_view kEndChords = "Dm:16 Bb:16 C:16 Dm:16";

constexpr std::string_view kHomeTune =
    "A4:6 D5:2 E5:4 F5:4 | F5:6 E5:2 D5:8 | C5:4 F5:4 A5:6 G5:2 | G5:8 E5:4 C5:4 |"
    "A4:6 D5:2 E5:4 F5:4 | G5:6 F5:2 D5:4 Bb4:4 | A4:4 C5:4 F5:4 E5:2 F5:2 | E5:12 r:4 |";
// The same tune's second voice, a third or a sixth under it.
constexpr std::string_view kHomeHarmony =
    "F4:6 A4:2 C5:4 D5:4 | D5:6 C5:2 Bb4:8 | A4:4 C5:4 F5:6 E5:2 | E5:8 C5:4 G4:4 |"
    "F4:6 A4:2 C5:4 D5:4 | D5:6 D5:2 Bb4:4 F4:4 | F4:4 A4:4 C5:4 C5:2 D5:2 | C5:12 r:4 |";
constexpr std::string_view kAwayTune =
    "D5:4 G5:4 Bb5:6 A5:2 | A5:8 F5:4 D5:4 | D5:4 F5:2 G5:2 F5:4 D5:4 | E5:6 C#5:2 A4:8 |"
    "D5:4 G5:4 Bb5:6 C6:2 | A5:6 G5:2 F5:4 A5:4 | G5:4 F5:4 D5:4 F5:4 | E5:12 r:4 |";
// Bells answer the flute in the gaps of the second strain.
constexpr std::string_view kAwayBells =
    "r:12 D6:4 | r:12 A5:4 | r:12 F5:4 | r:8 A5:4 C#6:4 |"
    "r:12 D6:4 | r:12 A5:4 | r:12 Bb5:4 | r:8 C#6:4 E6:4 |";
constexpr std::string_view kEndTune =
    "A4:6 D5:2 E5:4 F5:4 | D5:8 Bb4:8 | C5:4 E5:4 G5:8 |"
    "F5:4 E5:4 D5:8 |";

// Roots on sixteenths 0, 6 and 10 and the fifth on 12, held for 6, 4, 2 and 4 sixteenths. Over Dm
// that gives D, D, D, A.
constexpr std::string_view kWalk = "R.....R...R.F...";

}  // namespace

std::vector<std::int16_t> renderTravelers() {
    Song song("Travelers.wav", 652, 32, false, 0x54726176u);
    KitTone tone;
    tone.kickHz = 50.0;
    tone.kickDecay = 0.5;
    tone.kickClick = 0.3;
    tone.snareHz = 200.0;
    tone.snareDecay = 0.25;
    tone.hatDecay = 0.06;
    tone.tomHz = 95.0;
    const DrumKit kit = makeKit(tone, song.noise());

    Instrument flute;
    flute.wave = Wave::Triangle;
    flute.cutoffHz = 4000.0;
    flute.attack = 0.04;
    flute.decay = 2.0;
    flute.sustain = 0.75;
    flute.release = 0.3;
    flute.gate = 0.95;
    flute.vibratoCents = 15.0;
    flute.vibratoHz = 4.8;
    flute.vibratoDelay = 0.2;

    Instrument pluck;
    pluck.wave = Wave::Pluck;
    pluck.decay = 1.6;
    pluck.release = 0.3;
    pluck.gate = 1.0;
    pluck.cutoffHz = 3500.0;

    Instrument pad;
    pad.wave = Wave::Saw;
    pad.unison = 3;
    pad.detuneCents = 8.0;
    pad.attack = 0.8;
    pad.decay = 3.0;
    pad.sustain = 0.85;
    pad.release = 1.0;
    pad.gate = 1.0;
    pad.cutoffHz = 900.0;

    Instrument bass;
    bass.wave = Wave::Saw;
    bass.attack = 0.006;
    bass.decay = 0.6;
    bass.sustain = 0.6;
    bass.release = 0.12;
    bass.gate = 0.9;
    bass.cutoffHz = 380.0;
    bass.envCutoffHz = 700.0;
    bass.filterDecay = 0.2;
    bass.damping = 1.2;
    bass.sub = 0.6;

    Instrument bell;
    bell.wave = Wave::Bell;
    bell.decay = 1.8;
    bell.release = 0.8;

    // Each of the four grooves has an 'x' on sixteenths 0, 4, 8 and 12 in some lane, and those
    // hits mark the beats. Here the kick takes 0 and 8 and the hat 4 and 12.
    const Groove intro{"x.......x.......", "", "....x.......x...", "", "", "o.o.o.o.o.o.o.o."};
    const Groove walk{"x.....x.x.......", "....x.......x...", "x.o.x.o.x.o.x.o.", "", "", ""};
    const Groove stride{
        "x.....x.x.....o.", "....x.......x...", "x.o.x.o.x.o.x.o.", "..............x.", "",
        "o.o.o.o.o.o.o.o."};
    const Groove fill{
        "x.......x.......", "....x.......x...", "x...x...x...x...", "", "..........x.xxx.", ""};

    // Bars 0-3: the plucked figure alone over a pad, a soft count.
    song.arpeggio(pluck, 0, "Dm:16 Bb:16 F:16 C:16", "01234321", 2, 0.3, 0.4, 50);
    song.chords(pad, 0, "Dm:16 Bb:16 F:16 C:16", 0.06, 0.6, 57);
    song.groove(kit, 0, 4, intro, 0.75);

    // Bars 4-11: the flute's tune, with bass and the full kit.
    song.melody(flute, 4, kHomeTune, 0.42, 0.35);
    song.arpeggio(pluck, 4, kHomeChords, "01234321", 2, 0.26, 0.4, 50);
    song.chords(pad, 4, kHomeChords, 0.06, 0.6, 57);
    song.bass(bass, 4, kHomeChords, kWalk, 0.5, 36);
    song.groove(kit, 4, 8, walk, 0.8);
    // Sixteenth 64, the start of bar 4. At 0.25 the crash is under the 0.5 that marks a beat, so
    // the groove's kick is still needed there.
    song.hit(kit.crash, 16L * 4, 0.25, 0.3);

    // Bars 12-19: the second strain, higher, with bells in its gaps.
    song.melody(flute, 12, kAwayTune, 0.42, 0.35);
    song.melody(bell, 12, kAwayBells, 0.2, 0.5);
    song.arpeggio(pluck, 12, kAwayChords, "0123", 2, 0.26, 0.4, 50);
    song.chords(pad, 12, kAwayChords, 0.08, 0.6, 57);
    song.bass(bass, 12, kAwayChords, kWalk, 0.5, 36);
    song.groove(kit, 12, 7, stride, 0.8);
    // The fill takes bar 19, so the groove above runs 7 bars, 12 to 18, and not 8.
    song.groove(kit, 19, 1, fill, 0.8);
    song.hit(kit.crash, 16L * 12, 0.25, 0.3);

    // Bars 20-27: the tune again in two voices, the pluck moving in sixteenths.
    song.melody(flute, 20, kHomeTune, 0.4, 0.35);
    // The note lengths match kHomeTune one for one, so the two voices move together; a rhythm
    // changed in one must change in the other.
    song.melody(flute, 20, kHomeHarmony, 0.22, 0.35);
    // Sixteen characters of one sixteenth each fill a bar with the up-and-down figure twice,
    // double the speed of the step-2 calls.
    song.arpeggio(pluck, 20, kHomeChords, "0123432101234321", 1, 0.2, 0.4, 50);
    song.chords(pad, 20, kHomeChords, 0.08, 0.6, 57);
    song.bass(bass, 20, kHomeChords, kWalk, 0.5, 36);
    song.groove(kit, 20, 8, stride, 0.85);
    song.hit(kit.crash, 16L * 20, 0.3, 0.3);

    // Bars 28-31: winding down to the home chord.
    song.melody(flute, 28, kEndTune, 0.4, 0.4);
    song.arpeggio(pluck, 28, kEndChords, "01234321", 2, 0.26, 0.4, 50);
    song.chords(pad, 28, kEndChords, 0.07, 0.6, 57);
    song.bass(bass, 28, kEndChords, "R.......R.......", 0.5, 36);
    song.groove(kit, 28, 4, walk, 0.75);

    // Bar 32: the last downbeat.
    song.hit(kit.kick, 16L * 32, 0.9);
    song.hit(kit.crash, 16L * 32, 0.3, 0.3);
    song.melody(flute, 32, "D5:4", 0.4, 0.4);
    song.chords(pad, 32, "Dm:4", 0.08, 0.6, 57);
    song.arpeggio(pluck, 32, "Dm:4", "0", 4, 0.3, 0.4, 50);
    song.bass(bass, 32, "Dm:4", "R...", 0.5, 36);
    return song.finish(0.4);
}

}  // namespace songgen
