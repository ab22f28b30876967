#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace songgen {

/// A fault in a written score: names the token (counted from 1) and what is wrong with it.
class ScoreError : public std::runtime_error {
public:
    /// `token` is the offending token's text, `index` its place in the score from 1.
    ScoreError(std::string_view token, std::size_t index, std::string_view problem);
};

/// A note of a melody; positions and lengths are in sixteenth notes from the score's start.
struct NoteEvent {
    int start = 0;   ///< sixteenth the note begins on
    int length = 0;  ///< length in sixteenths, at least 1
    int note = 0;    ///< MIDI note number
};

/// A chord of a progression, as a root pitch class and the intervals above it.
struct ChordEvent {
    int start = 0;               ///< sixteenth the chord begins on
    int length = 0;              ///< length in sixteenths
    int root = 0;                ///< pitch class, 0 = C
    std::vector<int> intervals;  ///< semitones above the root, the root (0) first
};

/// Parses "E5:4 B4:2 r:2 F#5 |": note (or r for rest), optional ":sixteenths" (else the last
/// length is kept), and "|" which checks that a bar (16 sixteenths) ends there. Throws ScoreError.
[[nodiscard]] std::vector<NoteEvent> parseMelody(std::string_view score);

/// Parses "Am:16 E7:8 Fmaj7:8": root, quality (m, 7, m7, maj7, sus2, sus4, dim, add9) and
/// ":sixteenths" (else the last length is kept). Throws ScoreError.
[[nodiscard]] std::vector<ChordEvent> parseChords(std::string_view score);

/// Total length in sixteenths of a chord progression.
[[nodiscard]] int spanOf(const std::vector<ChordEvent>& chords);

/// The chord sounding at sixteenth `at` (the last one if `at` is past the end); `chords` must
/// not be empty.
[[nodiscard]] const ChordEvent& chordAt(const std::vector<ChordEvent>& chords, int at);

/// The chord's tones as MIDI notes folded into [low, low + 12), lowest first.
[[nodiscard]] std::vector<int> voicing(const ChordEvent& chord, int low);

}  // namespace songgen
