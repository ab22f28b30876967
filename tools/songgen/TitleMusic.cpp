/*
 * Lays the title music's parts onto one Song and returns the mixed samples. The drum kit is made
 * first because it draws on the song's own noise source; the instruments are then set up and
 * played over one shared 16-bar chord string. The Song is created with looping on, so nothing is
 * written at bar 16 and sounds that run past the end wrap round to bar 0.
 */
#include "Song.h"
#include "Songs.h"

#include <string_view>

namespace songgen {

namespace {

// C major, unhurried, 16 bars that end on G so they lead back into their own start.
constexpr std::string_view kChords =
    "Cmaj7:16 Am7:16 Fmaj7:16 G:16 Cmaj7:16 Am7:16 Fmaj7:16 G:16 "
    "F:16 G:16 Em:16 Am:16 Dm7:16 G:16 Fmaj7:16 G:16";
constexpr std::string_view kBellTune =
    "E5:8 G5:8 | C6:8 B5:8 | A5:12 G5:4 | D5:16 |"
    "E5:8 G5:8 | C6:8 D6:8 | C6:4 A5:4 F5:8 | G5:16 |";
// Eight bars long and started at bar 8, just where the eight-bar bell tune ends.
constexpr std::string_view kFluteTune =
    "A5:8 G5:4 F5:4 | G5:8 D5:8 | E5:8 G5:4 B5:4 | A5:8 E5:8 |"
    "F5:8 E5:4 D5:4 | D5:4 B4:4 G5:8 | A5:8 C6:4 A5:4 | G5:12 r:4 |";

}  // namespace

std::vector<std::int16_t> renderTitleMusic() {
    Song song("titlemusic.wav", 500, 16, true, 0x5469746Cu);
    KitTone tone;
    tone.kickHz = 48.0;
    tone.kickDecay = 0.5;
    tone.kickClick = 0.12;
    tone.hatDecay = 0.05;
    const DrumKit kit = makeKit(tone, song.noise());

    Instrument bell;
    bell.wave = Wave::Bell;
    bell.decay = 2.4;
    bell.release = 1.2;

    Instrument pluck;
    pluck.wave = Wave::Pluck;
    pluck.decay = 1.8;
    pluck.release = 0.4;
    pluck.gate = 1.0;
    pluck.cutoffHz = 3000.0;

    Instrument flute;
    flute.wave = Wave::Triangle;
    flute.cutoffHz = 4000.0;
    flute.attack = 0.06;
    flute.decay = 2.0;
    flute.sustain = 0.8;
    flute.release = 0.4;
    flute.gate = 0.95;
    flute.vibratoCents = 12.0;
    flute.vibratoHz = 4.5;

    Instrument pad;
    pad.wave = Wave::Saw;
    pad.unison = 3;
    pad.detuneCents = 9.0;
    pad.attack = 1.0;
    pad.decay = 3.0;
    pad.sustain = 0.85;
    pad.release = 1.5;
    pad.gate = 1.0;
    pad.cutoffHz = 800.0;

    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.attack = 0.01;
    bass.decay = 1.0;
    bass.sustain = 0.6;
    bass.release = 0.3;
    bass.gate = 0.95;
    bass.sub = 0.4;

    const Groove soft{"x.......x.......", "", "....x.......x...", "", "", "o.o.o.o.o.o.o.o."};

    // Eight characters of two sixteenths each make one bar, so the figure restarts with each
    // chord.
    song.arpeggio(pluck, 0, kChords, "01231234", 2, 0.22, 0.45, 55);
    song.chords(pad, 0, kChords, 0.06, 0.6, 55);
    song.bass(bass, 0, kChords, "R.......R...F...", 0.42, 36);
    song.melody(bell, 0, kBellTune, 0.24, 0.5);
    song.melody(flute, 8, kFluteTune, 0.34, 0.45);
    // The kick on sixteenths 0 and 8 and the hat on 4 and 12 put a full hit on every beat. A gain
    // of 0.5 is the lowest that still marks a beat, and finish throws when one is unmarked.
    song.groove(kit, 0, 16, soft, 0.5);
    return song.finish(0.45);
}

}  // namespace songgen
