/*
 * Turns written scores into lists of timed notes or chords, and answers questions about a finished
 * chord list. Both parsers cut the text with tokens(), take the length off with splitLength(),
 * read the letter with pitchClass() and move a running position on by the length. Events therefore
 * come out in time order, counted from the start of the score. A token that does not parse ends
 * the work with a ScoreError, and no partial list is returned.
 */
#include "Score.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace songgen {

namespace {

// Builds the whole message as an owned string, such as "token 3 'H5': expected a note", because
// the base class constructor needs it ready and the views may not outlive the score.
std::string describe(std::string_view token, std::size_t index, std::string_view problem) {
    std::string text = "token ";
    text += std::to_string(index);
    text += " '";
    text += token;
    text += "': ";
    text += problem;
    return text;
}

// The tokens are views into `score`, so its text must outlive them. "A4:4|B4" gives "A4:4", "|"
// and "B4".
std::vector<std::string_view> tokens(std::string_view score) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < score.size()) {
        if (isSpace(score[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // A bar line is a token of its own even when written against a note.
        if (score[i] != '|') {
            while (end < score.size() && !isSpace(score[end]) && score[end] != '|') {
                ++end;
            }
        }
        out.push_back(score.substr(i, end - i));
        i = end;
    }
    return out;
}

// Pitch class of a letter name with an optional sharp or flat; returns the characters used.
std::pair<int, std::size_t> pitchClass(std::string_view name) {
    constexpr std::array<int, 7> kLetter = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Zero characters used keeps the caller's substr(used) valid even for an empty name, so
    // callers can cut first and test for -1 afterwards.
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        return {-1, 0};
    }
    int pc = kLetter[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // The 12 is added before the remainder because % keeps a negative sign in C++: Cb is 0 - 1 =
    // -1 and becomes 11, while B# is 12 and becomes 0.
    return {(pc + 12) % 12, used};
}

// Splits "X:len" into X and the length; a missing length keeps `length` as it is.
std::string_view splitLength(std::string_view token, std::size_t index, int& length) {
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
        return token;
    }
    const std::string_view digits = token.substr(colon + 1);
    int value = 0;
    for (const char c : digits) {
        // Testing the value before the next digit is added keeps the int far from overflow: 1000
        // may still grow to 10009, but a further digit is refused.
        if (c < '0' || c > '9' || value > 1000) {
            throw ScoreError(token, index, "length must be a number of sixteenths");
        }
        value = value * 10 + (c - '0');
    }
    if (digits.empty() || value < 1) {
        throw ScoreError(token, index, "length must be at least one sixteenth");
    }
    // Written only after the digits have passed, and kept by the caller for the tokens that
    // follow: in "r:2 F#5" the note also lasts 2.
    length = value;
    return token.substr(0, colon);
}

}  // namespace

ScoreError::ScoreError(std::string_view token, std::size_t index, std::string_view problem)
    : std::runtime_error(describe(token, index, problem)) {}

std::vector<NoteEvent> parseMelody(std::string_view score) {
    std::vector<NoteEvent> notes;
    int at = 0;
    int length = 4;
    const std::vector<std::string_view> words = tokens(score);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view token = words[i];
        if (token == "|") {
            // Only the running position is tested, so bar lines are optional and one at the very
            // start passes. A note held across a bar leaves no place for a line there. Bar lines
            // count as tokens in error messages.
            if (at % 16 != 0) {
                throw ScoreError(token, i + 1, "bar line falls inside a bar");
            }
            continue;
        }
        const std::string_view name = splitLength(token, i + 1, length);
        if (name != "r") {
            const auto [pc, used] = pitchClass(name);
            const std::string_view octave = name.substr(used);
            if (pc < 0 || octave.size() != 1 || octave[0] < '0' || octave[0] > '8') {
                throw ScoreError(token, i + 1, "expected a note such as F#5 or r");
            }
            // The letter's octave is set by C: B#4 is C5's pitch and Cb5 is B4's.
            int note = 12 * (octave[0] - '0' + 1) + pc;
            // B#4 has pitch class 0 and comes out as 60, so it needs the 12 to reach 72; Cb5 comes
            // out as 83 and drops to 71. Other spellings stay in their octave, as A4 does at 12 *
            // 5 + 9 = 69.
            if (name[0] == 'B' && pc == 0) {
                note += 12;
            } else if (name[0] == 'C' && pc == 11) {
                note -= 12;
            }
            notes.push_back({at, length, note});
        }
        at += length;
    }
    return notes;
}

std::vector<ChordEvent> parseChords(std::string_view score) {
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    const std::array<Quality, 9> kQualities = {{
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
        {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}},
    }};
    std::vector<ChordEvent> chords;
    int at = 0;
    int length = 16;
    const std::vector<std::string_view> words = tokens(score);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view token = words[i];
        const std::string_view name = splitLength(token, i + 1, length);
        const auto [pc, used] = pitchClass(name);
        const std::string_view quality = name.substr(used);
        const Quality* found = nullptr;
        for (const Quality& q : kQualities) {
            // The whole remainder has to match, so "m7" is not taken for "m" and the order of the
            // table does not matter.
            if (q.name == quality) {
                found = &q;
                break;
            }
        }
        if (pc < 0 || found == nullptr) {
            throw ScoreError(token, i + 1, "expected a chord such as Am, F#7 or Cmaj7");
        }
        // The intervals are copied, since the table they come from ends with this call.
        chords.push_back({at, length, pc, found->intervals});
        at += length;
    }
    return chords;
}

// The end of the last chord is the total, because the parser lays chords end to end from 0.
int spanOf(const std::vector<ChordEvent>& chords) {
    return chords.empty() ? 0 : chords.back().start + chords.back().length;
}

const ChordEvent& chordAt(const std::vector<ChordEvent>& chords, int at) {
    assert(!chords.empty() && "chordAt needs a progression");
    // Relies on chords in time order without gaps. With "Am:8 E:8", sixteenth 7 is still Am and 8
    // is E. The result refers into `chords`, which must outlive it.
    for (const ChordEvent& chord : chords) {
        if (at < chord.start + chord.length) {
            return chord;
        }
    }
    return chords.back();
}

// Each tone is moved by octaves on its own, so the root need not end up lowest: E7 from 57 gives
// 59, 62, 64, 68, with the root at 64.
std::vector<int> voicing(const ChordEvent& chord, int low) {
    std::vector<int> notes;
    for (const int interval : chord.intervals) {
        int note = chord.root + interval;
        while (note < low) {
            note += 12;
        }
        while (note >= low + 12) {
            note -= 12;
        }
        notes.push_back(note);
    }
    // Sorting has to come first, as unique() only drops equal neighbours.
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

}  // namespace songgen
