#pragma once

#include "BeatMap.h"
#include "Drums.h"
#include "Dsp.h"
#include "Instrument.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace songgen {

/// A drum pattern: one lane per drum, one character per sixteenth ('x' full, 'o' soft, '.'
/// none). Each lane's length is a whole number of bars and repeats; empty lanes are silent.
struct Groove {
    std::string_view kick;     ///< bass drum lane
    std::string_view snare;    ///< snare lane
    std::string_view hat;      ///< closed hi-hat lane
    std::string_view openHat;  ///< open hi-hat lane
    std::string_view tom;      ///< tom lane
    std::string_view shaker;   ///< shaker lane
};

/// The workspace a piece is written into: a 4/4 beat grid of `bars` bars, a dry bus and a
/// reverb send. Positions are sixteenth notes from the first beat; where each starts is the
/// BeatMap's: a straight grid for a loop, the arrows' crossings for a song the game plays to.
class Song {
public:
    /// `loop`: the piece repeats seamlessly, so sounds running past the end wrap to the start.
    /// Otherwise it ends with one final downbeat (bar `bars`, beat 0) and a short tail.
    Song(std::string name, int beatMs, int bars, bool loop, std::uint32_t seed);

    /// First sample of sixteenth `sixteenth`.
    [[nodiscard]] std::size_t at(long sixteenth) const;
    /// The piece's noise source, for drum kits.
    [[nodiscard]] Noise& noise() { return m_noise; }

    /// Plays a melody (see parseMelody) from the start of `bar`, transposed by `transpose`.
    void melody(const Instrument& inst, int bar, std::string_view score, double gain, double send,
                int transpose = 0);
    /// Holds each chord (see parseChords) voiced within [low, low + 12) from the start of `bar`.
    void chords(const Instrument& inst, int bar, std::string_view progression, double gain,
                double send, int low);
    /// A bass line over the progression. `rhythm` has one character per sixteenth, repeating:
    /// R root, O octave up, F fifth, f fifth below, '.' holds, '-' rests. The root lies in
    /// [low, low + 12).
    void bass(const Instrument& inst, int bar, std::string_view progression,
              std::string_view rhythm, double gain, int low);
    /// Broken chords: `pattern` has one character per `step` sixteenths, repeating: a digit picks
    /// a chord tone counted upward from the voicing in [low, low + 12), '.' holds, '-' rests.
    void arpeggio(const Instrument& inst, int bar, std::string_view progression,
                  std::string_view pattern, int step, double gain, double send, int low);
    /// Plays `groove` on `kit` for `bars` bars from `bar`.
    void groove(const DrumKit& kit, int bar, int bars, const Groove& groove, double gain);
    /// One drum hit. A hit on a beat at `gain` >= 0.5 counts as that beat's mark.
    void hit(const std::vector<float>& sound, long sixteenth, double gain, double send = 0.0);

    /// Mixes, levels and returns the finished 16-bit samples. Throws std::runtime_error naming
    /// the first beat that has no drum hit on it.
    [[nodiscard]] std::vector<std::int16_t> finish(double reverbLevel);

private:
    // A note spanning sixteenths [from, from + length): rendered once per patch, pitch and length
    // and reused, since songs repeat themselves. Plucks are drawn anew to keep their variety.
    void playNote(const Instrument& inst, int note, long from, long length, double gain,
                  double send);
    void place(const std::vector<float>& block, std::size_t start, double gain, double send);
    void markBeat(long sixteenth);
    [[noreturn]] void fail(int bar, const std::string& problem) const;

    std::string m_name;
    int m_beatMs;
    int m_bars;
    bool m_loop;
    Noise m_noise;
    BeatMap m_beats;
    std::size_t m_length;
    std::vector<float> m_dry;
    std::vector<float> m_send;
    std::vector<bool> m_marked;
    std::vector<Instrument> m_patches;
    std::map<std::tuple<std::size_t, int, long>, std::vector<float>> m_notes;
};

}  // namespace songgen
