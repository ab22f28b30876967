/*
 * Writes a 52-bar piece that ends rather than loops: an intro, the verse twice, a chorus, a
 * breakdown, the chorus again, an outro and a last downbeat. The named tunes and chord strings are
 * each eight bars long, so a section is built by starting its parts at the same bar number. The
 * kit is made first from the song's noise source, and finish mixes everything at the end. The
 * groove calls run end to end over bars 0 to 51, since finish throws on a beat without a hit.
 */
#include "Song.h"
#include "Songs.h"

#include <string_view>

namespace songgen {

namespace {

// E minor at a run: a sequenced figure, a saw lead, four-to-the-floor. Lengths in sixteenths.
constexpr std::string_view kVerseChords = "Em:16 C:16 G:16 D:16 Em:16 C:16 G:16 D:16";
// Ends on B and B7, whose D# pulls towards E minor. The second chorus resolves that way at bar 44,
// while the first moves on to the breakdown's Am.
constexpr std::string_view kChorusChords = "C:16 D:16 Bm:16 Em:16 C:16 D:16 B:16 B7:16";
constexpr std::string_view kBreakChords = "Am:16 C:16 Em:16 B:16 Am:16 C:16 Em:16 B:16";

constexpr std::string_view kVerseTune =
    "B4:4 E5:4 G5:4 F#5:2 E5:2 | E5:6 D5:2 C5:4 B4:4 | D5:4 G5:4 B5:6 A5:2 | A5:8 F#5:4 D5:4 |"
    "B4:4 E5:4 G5:4 A5:2 B5:2 | C6:6 B5:2 G5:4 E5:4 | D5:4 G5:4 B5:4 A5:2 G5:2 | F#5:12 r:4 |";
constexpr std::string_view kChorusTune =
    "G5:8 E5:4 G5:4 | A5:8 F#5:4 D5:4 | B5:6 A5:2 F#5:4 D5:4 | E5:12 B4:4 |"
    "G5:8 E5:4 G5:4 | A5:6 B5:2 C6:4 A5:4 | B5:8 D#5:4 F#5:4 | B5:12 r:4 |";
constexpr std::string_view kChorusHarmony =
    "E5:8 C5:4 E5:4 | F#5:8 D5:4 A4:4 | F#5:6 F#5:2 D5:4 B4:4 | B4:12 G4:4 |"
    "E5:8 C5:4 E5:4 | F#5:6 G5:2 A5:4 F#5:4 | F#5:8 B4:4 D#5:4 | F#5:12 r:4 |";
constexpr std::string_view kBreakTune =
    "E5:8 C5:8 | G5:8 E5:8 | B5:12 G5:4 | F#5:8 D#5:8 |"
    "E5:8 A5:8 | G5:8 C6:8 | B5:8 G5:4 E5:4 | F#5:16 |";
// The first four bars are those of kVerseTune, bar five repeats bar one, and the last three hold
// notes for half or whole bars. It plays over kVerseChords, so it has to stay eight bars long.
constexpr std::string_view kOutroTune =
    "B4:4 E5:4 G5:4 F#5:2 E5:2 | E5:6 D5:2 C5:4 B4:4 | D5:4 G5:4 B5:6 A5:2 | A5:8 F#5:4 D5:4 |"
    "B4:4 E5:4 G5:4 F#5:2 E5:2 | E5:16 | D5:8 B4:8 | F#5:16 |";

// One kick on each beat. All five grooves below carry this kick pattern, so the kick lane alone
// marks their beats.
constexpr std::string_view kFourKicks = "x...x...x...x...";
constexpr std::string_view kBackbeat = "....x.......x...";

}  // namespace

std::vector<std::int16_t> renderWeightOfTheWorld() {
    Song song("Weight of the World.wav", 400, 52, false, 0x576F7457u);
    KitTone tone;
    tone.kickHz = 55.0;
    tone.kickSweep = 3.2;
    tone.kickDecay = 0.35;
    tone.kickClick = 0.45;
    tone.snareHz = 190.0;
    tone.snareDecay = 0.2;
    tone.hatDecay = 0.04;
    tone.openDecay = 0.25;
    tone.tomHz = 120.0;
    const DrumKit kit = makeKit(tone, song.noise());

    Instrument lead;
    lead.wave = Wave::Saw;
    lead.unison = 2;
    lead.detuneCents = 14.0;
    lead.attack = 0.006;
    lead.decay = 0.6;
    lead.sustain = 0.65;
    lead.release = 0.15;
    lead.gate = 0.92;
    lead.cutoffHz = 2400.0;
    lead.envCutoffHz = 2200.0;
    lead.filterDecay = 0.3;
    lead.vibratoCents = 10.0;
    lead.vibratoHz = 5.8;

    Instrument sequence;
    sequence.wave = Wave::Square;
    sequence.attack = 0.002;
    sequence.decay = 0.12;
    sequence.sustain = 0.2;
    sequence.release = 0.05;
    sequence.gate = 0.6;
    sequence.cutoffHz = 900.0;
    sequence.envCutoffHz = 2500.0;
    sequence.filterDecay = 0.08;
    sequence.damping = 0.6;

    Instrument bass;
    bass.wave = Wave::Saw;
    bass.attack = 0.003;
    bass.decay = 0.2;
    bass.sustain = 0.55;
    bass.release = 0.04;
    bass.gate = 0.75;
    bass.cutoffHz = 450.0;
    bass.envCutoffHz = 1600.0;
    bass.filterDecay = 0.1;
    bass.damping = 0.8;
    bass.sub = 0.55;

    Instrument pad;
    pad.wave = Wave::Saw;
    pad.unison = 3;
    pad.detuneCents = 12.0;
    pad.attack = 0.3;
    pad.decay = 2.0;
    pad.sustain = 0.8;
    pad.release = 0.6;
    pad.gate = 1.0;
    pad.cutoffHz = 1300.0;

    Instrument bell;
    bell.wave = Wave::Bell;
    bell.decay = 2.2;
    bell.release = 0.9;

    const Groove count{kFourKicks, "", "..x...x...x...x.", "", "", ""};
    const Groove drive{kFourKicks, kBackbeat, "ooxoooxoooxoooxo", "", "", ""};
    // The closed hat stops after sixteenth 13 to leave room for the open hat on 14.
    const Groove lift{kFourKicks, kBackbeat, "ooxoooxoooxooo..", "..............x.", "", ""};
    const Groove breakdown{"x...x...x...x...", "", "x.o.x.o.x.o.x.o.", "", "", ""};
    // Toms on 8, 10 and 12 hand over to the snare on 12, 14 and 15, which runs into the next
    // section's first beat.
    const Groove fill{kFourKicks, "....x.......x.xx", "", "", "........x.x.x...", ""};

    // Bars 0-3: the sequence and the kick count in.
    song.arpeggio(sequence, 0, "Em:16 C:16 G:16 D:16", "0120", 1, 0.22, 0.3, 52);
    song.bass(bass, 0, "Em:16 C:16 G:16 D:16", "R.R.R.R.R.R.R.R.", 0.45, 40);
    song.groove(kit, 0, 4, count, 0.9);

    // Bars 4-19: the verse twice, the second time over a pad.
    for (const int bar : {4, 12}) {
        song.melody(lead, bar, kVerseTune, 0.3, 0.3);
        // Four characters of one sixteenth each span one beat, so the figure plays four times over
        // each chord.
        song.arpeggio(sequence, bar, kVerseChords, "0120", 1, 0.18, 0.3, 52);
        song.bass(bass, bar, kVerseChords, "R.R.R.R.R.R.R.R.", 0.45, 40);
        song.hit(kit.crash, 16L * bar, 0.3, 0.2);
    }
    song.chords(pad, 12, kVerseChords, 0.07, 0.5, 55);
    // Fifteen bars, 4 to 18, run under both verses, which is why this call sits outside the loop;
    // the fill then takes bar 19.
    song.groove(kit, 4, 15, drive, 0.9);
    song.groove(kit, 19, 1, fill, 0.9);

    // Bars 20-27: the chorus in two voices.
    song.melody(lead, 20, kChorusTune, 0.3, 0.3);
    // The harmony has the same note lengths as the tune, so both voices change notes together.
    song.melody(lead, 20, kChorusHarmony, 0.16, 0.3);
    song.chords(pad, 20, kChorusChords, 0.09, 0.5, 55);
    song.arpeggio(sequence, 20, kChorusChords, "0121", 1, 0.16, 0.3, 52);
    // Root and octave alternate in eighths, where the verse repeats the root.
    song.bass(bass, 20, kChorusChords, "R.O.R.O.R.O.R.O.", 0.45, 40);
    song.groove(kit, 20, 8, lift, 0.95);
    song.hit(kit.crash, 16L * 20, 0.35, 0.2);

    // Bars 28-35: the breakdown, bells over a pad and a steady kick.
    song.melody(bell, 28, kBreakTune, 0.3, 0.5);
    song.chords(pad, 28, kBreakChords, 0.1, 0.5, 55);
    song.bass(bass, 28, kBreakChords, "R.......R.......", 0.4, 40);
    // The sequence waits until halfway, bar 32. Its four chords must match the second half of
    // kBreakChords, which the pad and bass are playing by then.
    song.arpeggio(sequence, 32, "Am:16 C:16 Em:16 B:16", "0120", 1, 0.12, 0.3, 52);
    song.groove(kit, 28, 7, breakdown, 0.7);
    song.groove(kit, 35, 1, fill, 0.9);

    // Bars 36-43: the chorus again, the lead doubled an octave down.
    song.melody(lead, 36, kChorusTune, 0.3, 0.3);
    // Twelve semitones down, so the opening G5 sounds as G4, at under half the main lead's gain.
    song.melody(lead, 36, kChorusTune, 0.14, 0.3, -12);
    song.melody(bell, 36, kChorusHarmony, 0.14, 0.5);
    song.chords(pad, 36, kChorusChords, 0.09, 0.5, 55);
    song.arpeggio(sequence, 36, kChorusChords, "0121", 1, 0.16, 0.3, 52);
    song.bass(bass, 36, kChorusChords, "R.O.R.O.R.O.R.O.", 0.45, 40);
    song.groove(kit, 36, 8, lift, 0.95);
    song.hit(kit.crash, 16L * 36, 0.35, 0.2);

    // Bars 44-51: the verse's opening once more, thinning out.
    song.melody(lead, 44, kOutroTune, 0.3, 0.35);
    song.arpeggio(sequence, 44, kVerseChords, "0120", 1, 0.18, 0.3, 52);
    song.chords(pad, 44, kVerseChords, 0.07, 0.5, 55);
    song.bass(bass, 44, kVerseChords, "R.R.R.R.R.R.R.R.", 0.45, 40);
    song.groove(kit, 44, 7, drive, 0.9);
    song.groove(kit, 51, 1, fill, 0.9);
    song.hit(kit.crash, 16L * 44, 0.3, 0.2);

    // Bar 52: the last downbeat.
    song.hit(kit.kick, 16L * 52, 1.0);
    song.hit(kit.crash, 16L * 52, 0.4, 0.3);
    song.melody(lead, 52, "E5:4", 0.3, 0.35);
    song.chords(pad, 52, "Em:4", 0.1, 0.5, 55);
    song.bass(bass, 52, "Em:4", "R...", 0.5, 40);
    return song.finish(0.3);
}

}  // namespace songgen
