/*
 * Writes one tune as note strings, chord strings and drum lanes, and renders it to 16-bit samples.
 * The function sets up the patches and grooves, then lays the parts on a Song by starting bar;
 * parts overlap freely because the Song adds them into one mix. Sections follow each other by bar
 * number, so a section that changes length moves the bars of those after it and the bar count
 * given to the constructor. finish() comes last, since it turns the sum into the result.
 */
#include "Song.h"
#include "Songs.h"

#include <string_view>

namespace songgen {

namespace {

// The tune, as it is usually sung: an eight-bar verse in A minor, then the slow half-note
// strain. Lengths are in sixteenths (4 is a quarter note, one beat).
constexpr std::string_view kVerse =
    "E5:4 B4:2 C5:2 D5:4 C5:2 B4:2 | A4:4 A4:2 C5:2 E5:4 D5:2 C5:2 |"
    "B4:6 C5:2 D5:4 E5:4 | C5:4 A4:4 A4:4 r:4 |"
    "r:2 D5:4 F5:2 A5:4 G5:2 F5:2 | E5:6 C5:2 E5:4 D5:2 C5:2 |"
    "B4:4 B4:2 C5:2 D5:4 E5:4 | C5:4 A4:4 A4:4 r:4 |";
// A second voice mostly a third under the tune.
constexpr std::string_view kVerseHarmony =
    "C5:4 G#4:2 A4:2 B4:4 A4:2 G#4:2 | E4:4 E4:2 A4:2 C5:4 B4:2 A4:2 |"
    "G#4:6 A4:2 B4:4 C5:4 | A4:4 E4:4 E4:4 r:4 |"
    "r:2 A4:4 D5:2 F5:4 E5:2 D5:2 | C5:6 A4:2 C5:4 B4:2 A4:2 |"
    "G4:4 G4:2 A4:2 B4:4 C5:4 | A4:4 E4:4 E4:4 r:4 |";
constexpr std::string_view kStrain =
    "E5:8 C5:8 | D5:8 B4:8 | C5:8 A4:8 | G#4:8 B4:8 |"
    "E5:8 C5:8 | D5:8 B4:8 | C5:4 E5:4 A5:8 | G#5:16 |";
constexpr std::string_view kStrainHarmony =
    "C5:8 A4:8 | B4:8 G#4:8 | A4:8 E4:8 | E4:8 G#4:8 |"
    "C5:8 A4:8 | B4:8 G#4:8 | A4:4 C5:4 E5:8 | E5:16 |";

// Chord strings carry no bar lines, as parseChords rejects "|", so their lengths have to be added
// up by hand. The verse comes to 128 sixteenths, the same eight bars as kVerse.
constexpr std::string_view kIntroChords = "Am:16 Dm:16 Am:16 E7:16";
constexpr std::string_view kVerseChords = "Am:8 E:8 Am:16 E:16 Am:16 Dm:16 C:16 G:8 E:8 Am:16";
constexpr std::string_view kStrainChords = "Am:16 E:16 Am:16 E:16 Am:16 E:16 Am:16 E7:16";

// One character is a sixteenth and each lane is one bar of 16, which groove() repeats; it refuses
// a lane whose length is not a multiple of 16. An x plays at full gain, an o at half.
constexpr std::string_view kFourKicks = "x...x...x...x...";
constexpr std::string_view kBackbeat = "....x.......x...";
constexpr std::string_view kOffHats = "..x...x...x...x.";
constexpr std::string_view kBusyHats = "o.x.o.xoo.x.o.xo";

}  // namespace

std::vector<std::int16_t> renderKorobeiniki() {
    // 52 bars of four 403 ms beats put the final downbeat about 83.8 s after the first. As the
    // song does not loop, finish() also requires a drum hit on beat 208, the downbeat of bar 52.
    Song song("tetris.wav", 403, 52, false, 0x4B6F726Fu);
    const DrumKit kit = makeKit(KitTone{}, song.noise());

    Instrument lead;
    lead.wave = Wave::Square;
    lead.attack = 0.004;
    lead.decay = 0.4;
    lead.sustain = 0.55;
    lead.release = 0.08;
    lead.gate = 0.85;
    lead.cutoffHz = 2600.0;
    lead.envCutoffHz = 2500.0;
    lead.filterDecay = 0.25;
    lead.vibratoCents = 9.0;
    lead.vibratoHz = 5.5;

    Instrument flute;
    flute.wave = Wave::Triangle;
    flute.cutoffHz = 4000.0;
    flute.attack = 0.03;
    flute.decay = 1.5;
    flute.sustain = 0.8;
    flute.release = 0.25;
    flute.gate = 0.95;
    flute.vibratoCents = 14.0;
    flute.vibratoHz = 5.0;
    flute.vibratoDelay = 0.15;

    // Copied once the lead is complete, so the envelope, gate and vibrato stay in step with it
    // when the lead is retuned.
    Instrument layer = lead;
    layer.wave = Wave::Saw;
    layer.unison = 2;
    layer.detuneCents = 12.0;
    layer.cutoffHz = 1800.0;
    layer.envCutoffHz = 1200.0;

    Instrument bass;
    bass.wave = Wave::Saw;
    bass.attack = 0.003;
    bass.decay = 0.25;
    bass.sustain = 0.5;
    bass.release = 0.05;
    bass.gate = 0.8;
    bass.cutoffHz = 500.0;
    bass.envCutoffHz = 1400.0;
    bass.filterDecay = 0.12;
    bass.damping = 0.9;
    bass.sub = 0.5;

    Instrument pad;
    pad.wave = Wave::Saw;
    pad.unison = 3;
    pad.detuneCents = 11.0;
    pad.attack = 0.35;
    pad.decay = 2.0;
    pad.sustain = 0.8;
    pad.release = 0.5;
    pad.gate = 1.0;
    pad.cutoffHz = 1100.0;

    Instrument pluck;
    pluck.wave = Wave::Pluck;
    pluck.decay = 0.9;
    pluck.release = 0.1;
    pluck.gate = 0.95;
    pluck.cutoffHz = 5000.0;

    const Groove intro{kFourKicks, "", kOffHats, "", "", ""};
    const Groove verse{kFourKicks, kBackbeat, kOffHats, "", "", ""};
    const Groove drive{kFourKicks, kBackbeat, kBusyHats, "", "", ""};
    // The first two lanes together strike sixteenths 0, 4, 8 and 12. finish() throws if a beat has
    // no hit of gain 0.5 or more, and the o steps reach only 0.425 at this groove's 0.85, so they
    // cannot stand in for a missing x.
    const Groove halfTime{"x.......x.......", kBackbeat, "o.o.o.o.o.o.o.o.", "", "", ""};
    const Groove fill{kFourKicks, "....x.......x...", "", "", "........x.x.xxxx", ""};

    // Bars 0-3: bass and drums count in under a pad.
    song.groove(kit, 0, 4, intro, 0.9);
    // The roots are raised to 40 or above: E lands on 40 and A on 45. Each letter is held over the
    // dot after it, which gives eighth notes swapping between the root and its octave.
    song.bass(bass, 0, kIntroChords, "R.O.R.O.R.O.R.O.", 0.55, 40);
    song.chords(pad, 0, kIntroChords, 0.10, 0.5, 57);

    // Bars 4-19: the verse twice, the second time with a plucked counter-line.
    for (const int bar : {4, 12}) {
        song.melody(lead, bar, kVerse, 0.32, 0.25);
        song.bass(bass, bar, kVerseChords, "R.O.R.O.R.O.R.O.", 0.55, 40);
        song.chords(pad, bar, kVerseChords, 0.07, 0.5, 57);
        song.hit(kit.crash, 16L * bar, 0.3, 0.2);
    }
    song.groove(kit, 4, 8, verse, 0.9);
    song.groove(kit, 12, 8, drive, 0.9);
    song.melody(layer, 12, kVerse, 0.12, 0.3, -12);
    // A step of 2 makes eight notes a bar, so the four-digit pattern begins anew on each half-bar
    // chord.
    song.arpeggio(pluck, 12, kVerseChords, "0121", 2, 0.16, 0.4, 57);

    // Bars 20-35: the slow strain twice, half-time drums, the tune on flute then on the lead.
    song.groove(kit, 20, 15, halfTime, 0.85);
    // The half-time groove ends with bar 34 so that the fill has bar 35 to itself; grooves that
    // share a bar would both sound.
    song.groove(kit, 35, 1, fill, 0.85);
    song.melody(flute, 20, kStrain, 0.34, 0.35);
    song.melody(lead, 20, kStrainHarmony, 0.12, 0.3);
    song.melody(lead, 28, kStrain, 0.3, 0.3);
    song.melody(flute, 28, kStrainHarmony, 0.22, 0.35);
    for (const int bar : {20, 28}) {
        song.chords(pad, bar, kStrainChords, 0.1, 0.5, 57);
        song.bass(bass, bar, kStrainChords, "R.......R...O...", 0.55, 40);
        song.hit(kit.crash, 16L * bar, 0.25, 0.2);
    }
    // On a triad the digit 3 wraps to the lowest tone an octave up, 57 + 12 = 69 for Am. E7 has
    // four tones, so there it picks the highest of them, 68.
    song.arpeggio(pluck, 28, kStrainChords, "0123", 1, 0.12, 0.4, 57);

    // Bars 36-51: the verse twice more at full strength, then in two voices.
    song.groove(kit, 36, 16, drive, 0.95);
    for (const int bar : {36, 44}) {
        song.melody(lead, bar, kVerse, 0.32, 0.25);
        song.bass(bass, bar, kVerseChords, "R.O.R.O.R.O.R.O.", 0.55, 40);
        song.chords(pad, bar, kVerseChords, 0.07, 0.5, 57);
        song.arpeggio(pluck, bar, kVerseChords, "0121", 2, 0.14, 0.4, 57);
        song.hit(kit.crash, 16L * bar, 0.3, 0.2);
    }
    song.melody(layer, 36, kVerse, 0.14, 0.3, 12);
    song.melody(flute, 44, kVerseHarmony, 0.26, 0.3);

    // Bar 52: the closing chord on the downbeat.
    song.hit(kit.kick, 16L * 52, 1.0);
    // At 0.4 the crash is too soft to count as a drum hit on the beat, so the full-gain kick is
    // what satisfies finish() here.
    song.hit(kit.crash, 16L * 52, 0.4, 0.3);
    song.chords(pad, 52, "Am:4", 0.12, 0.5, 57);
    song.melody(lead, 52, "A4:4", 0.3, 0.3);
    song.bass(bass, 52, "Am:4", "R...", 0.6, 40);
    return song.finish(0.35);
}

}  // namespace songgen
