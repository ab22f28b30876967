/*
 * Mixes the parts of a song into two sample buffers, one heard directly and one sent to the
 * reverb, and masters them into 16-bit samples. The tonal parts parse their score and pass each
 * note to playNote(), which renders it or reuses a cached block; drums go through hit(), which
 * also records the beats they strike. Both paths end in place(), which adds into the buffers.
 * finish() is called once after all the parts, since it replaces the reverb buffer with its own
 * wet signal.
 */
#include "Song.h"

#include "Reverb.h"
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace songgen {

namespace {

// Room past the final downbeat for the last sounds to render before they are cut to the tail.
constexpr double kRenderSlack = 4.0;
// Level the mix is brought to before the peaks are rounded off.
constexpr double kTargetRms = 0.178;  // -15 dBFS
// Above this the peaks bend smoothly toward 1 instead of clipping.
constexpr double kKnee = 0.75;

// Leaves values up to the knee alone and squeezes the rest below 0.99, which keeps the later
// 16-bit conversion in range. An input of 0.99 gives over = 1 and comes out as 0.75 + 0.12 = 0.87.
// The curve leaves the knee with slope 1, so there is no corner to hear.
double softLimit(double x) {
    const double a = x < 0.0 ? -x : x;
    if (a <= kKnee) {
        return x;
    }
    const double over = (a - kKnee) / (0.99 - kKnee);
    const double bent = kKnee + (0.99 - kKnee) * over / (1.0 + over);
    return x < 0.0 ? -bent : bent;
}

// A high-pass near 10 Hz: takes out the offset that the kicks' first half-cycles leave. A loop
// is run through twice so the filter has settled where the second pass begins.
void removeOffset(std::vector<double>& signal, bool loop) {
    constexpr double kPole = 0.9986;
    double previousIn = 0.0;
    double previousOut = 0.0;
    double* x = signal.data();
    // Without a loop only pass 1 runs. With one, pass 0 leaves the samples as they are and just
    // warms the filter, so pass 1 starts from the state at the loop's end and the seam stays
    // smooth.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t n = 0; n < signal.size(); ++n) {
            const double out = x[n] - previousIn + kPole * previousOut;
            // Saved before x[n] is overwritten below, because the next step needs the unfiltered
            // sample.
            previousIn = x[n];
            previousOut = out;
            if (pass == 1) {
                x[n] = out;
            }
        }
    }
}

// Characters other than x and o are silence, so a lane may use any of them as a rest.
double laneGain(char c) { return c == 'x' ? 1.0 : (c == 'o' ? 0.5 : 0.0); }

}  // namespace

// m_length is computed through at(), which reads m_beats, so m_beats has to be declared before
// m_length in the class. The extra entry in m_marked is for the downbeat that follows the last
// bar.
Song::Song(std::string name, int beatMs, int bars, bool loop, std::uint32_t seed)
    : m_name(std::move(name)),
      m_beatMs(beatMs),
      m_bars(bars),
      m_loop(loop),
      m_noise(seed),
      // A loop has no arrows to meet and must start on its first beat to play on into itself.
      m_beats(beatMs, !loop),
      m_length(at(16L * bars)),
      m_marked(static_cast<std::size_t>(4 * bars + 1), false) {
    // A loop's buffer is exactly one loop long because place() wraps at its end.
    const std::size_t room = loop ? m_length : m_length + samplesOf(kRenderSlack);
    m_dry.assign(room, 0.0f);
    m_send.assign(room, 0.0f);
}

std::size_t Song::at(long sixteenth) const { return m_beats.at(sixteenth); }

void Song::playNote(const Instrument& inst, int note, long from, long length, double gain,
                    double send) {
    const std::size_t start = at(from);
    // Taken as the distance between two grid positions, so the note is let go where the grid puts
    // its end, whatever rounding the grid does.
    const std::size_t held = at(from + length) - start;
    // Plucks bypass the cache: each draws fresh noise, so repeated notes differ, and the order of
    // the calls affects how they sound.
    if (inst.wave == Wave::Pluck) {
        place(renderNote(inst, noteHz(note), held, m_noise), start, gain, send);
        return;
    }
    // Patches are compared by value, so an instrument changed between calls gets an entry of its
    // own. Entries are only appended here, which keeps the index used in the key below valid.
    auto patch = std::find(m_patches.begin(), m_patches.end(), inst);
    if (patch == m_patches.end()) {
        patch = m_patches.insert(m_patches.end(), inst);
    }
    // The key holds the length in sixteenths rather than samples, so later notes reuse the block
    // with the held time of its first use.
    const auto key =
        std::make_tuple(static_cast<std::size_t>(patch - m_patches.begin()), note, length);
    auto found = m_notes.find(key);
    if (found == m_notes.end()) {
        found = m_notes.emplace(key, renderNote(inst, noteHz(note), held, m_noise)).first;
    }
    place(found->second, start, gain, send);
}

void Song::place(const std::vector<float>& block, std::size_t start, double gain, double send) {
    const std::size_t size = m_dry.size();
    std::size_t count = block.size();
    if (!m_loop) {
        // Testing start first avoids an unsigned wrap in size - start; a sound that begins past
        // the end adds nothing.
        count = start >= size ? 0 : std::min(count, size - start);
    }
    const auto g = static_cast<float>(gain);
    // The send is a share of the note's own gain, so turning a part down lowers its reverb as
    // well.
    const auto s = static_cast<float>(gain * send);
    // Raw pointers and at most two straight runs (the second when a loop wraps): this is the
    // innermost loop of the whole tool and must stay quick in unoptimized builds too.
    const float* in = block.data();
    float* dry = m_dry.data();
    float* wet = m_send.data();
    std::size_t to = start % size;
    std::size_t done = 0;
    while (done < count) {
        // In a loop of 1000 samples, a block of 250 starting at 900 is added as 100 samples at the
        // end and 150 from the beginning, so its tail rings over the seam.
        const std::size_t run = std::min(count - done, size - to);
        for (std::size_t n = 0; n < run; ++n) {
            dry[to + n] += in[done + n] * g;
        }
        if (s != 0.0f) {
            for (std::size_t n = 0; n < run; ++n) {
                wet[to + n] += in[done + n] * s;
            }
        }
        done += run;
        to = 0;
    }
}

void Song::markBeat(long sixteenth) {
    // Only whole beats count, and beat 4 * m_bars is included because it is the final downbeat.
    // Other positions are ignored without an error.
    if (sixteenth >= 0 && sixteenth % 4 == 0 && sixteenth / 4 <= 4L * m_bars) {
        m_marked[static_cast<std::size_t>(sixteenth / 4)] = true;
    }
}

// This does not return, which the callers rely on to stop. The bar is where the part starts; the
// fault itself is placed by the token number in the problem text.
void Song::fail(int bar, const std::string& problem) const {
    throw std::runtime_error(m_name + ": part at bar " + std::to_string(bar) + ": " + problem);
}

void Song::melody(const Instrument& inst, int bar, std::string_view score, double gain, double send,
                  int transpose) {
    std::vector<NoteEvent> notes;
    try {
        notes = parseMelody(score);
    } catch (const ScoreError& e) {
        fail(bar, e.what());
    }
    const long base = 16L * bar;
    for (const NoteEvent& n : notes) {
        // `transpose` is in semitones, so -12 doubles a tune an octave lower.
        playNote(inst, n.note + transpose, base + n.start, n.length, gain, send);
    }
}

void Song::chords(const Instrument& inst, int bar, std::string_view progression, double gain,
                  double send, int low) {
    std::vector<ChordEvent> chords;
    try {
        chords = parseChords(progression);
    } catch (const ScoreError& e) {
        fail(bar, e.what());
    }
    const long base = 16L * bar;
    for (const ChordEvent& c : chords) {
        for (const int note : voicing(c, low)) {
            // The gain applies to each tone, so a four-note chord adds up to more level than a
            // triad.
            playNote(inst, note, base + c.start, c.length, gain, send);
        }
    }
}

// Plays one note for each letter of the rhythm, on the root of the chord sounding at that step.
// The rhythm repeats from the start of the part, not from each chord.
void Song::bass(const Instrument& inst, int bar, std::string_view progression,
                std::string_view rhythm, double gain, int low) {
    std::vector<ChordEvent> chords;
    try {
        chords = parseChords(progression);
    } catch (const ScoreError& e) {
        fail(bar, e.what());
    }
    // An empty rhythm would make step() divide by zero, and chordAt() needs a chord.
    if (rhythm.empty() || chords.empty()) {
        fail(bar, "bass needs a rhythm and at least one chord");
    }
    const int span = spanOf(chords);
    const long base = 16L * bar;
    const auto step = [&](int s) { return rhythm[static_cast<std::size_t>(s) % rhythm.size()]; };
    for (int s = 0; s < span; ++s) {
        const char c = step(s);
        if (c == '.' || c == '-') {
            continue;
        }
        int length = 1;
        // Dots lengthen the note and a "-" ends it: "R.O." is two notes of 2 sixteenths. A note
        // held over a chord change keeps the root it began with.
        while (s + length < span && step(s + length) == '.') {
            ++length;
        }
        const ChordEvent& chord = chordAt(chords, s);
        int root = chord.root;
        while (root < low) {
            root += 12;
        }
        int note = root;
        switch (c) {
            case 'R':
                break;
            case 'O':
                note = root + 12;
                break;
            case 'F':
                note = root + 7;
                break;
            case 'f':
                // The fifth below the root may go under `low`: an E root on 40 gives 35.
                note = root - 5;
                break;
            default:
                fail(bar, std::string("bass rhythm has an unknown step '") + c + "'");
        }
        playNote(inst, note, base + s, length, gain, 0.0);
    }
}

void Song::arpeggio(const Instrument& inst, int bar, std::string_view progression,
                    std::string_view pattern, int step, double gain, double send, int low) {
    std::vector<ChordEvent> chords;
    try {
        chords = parseChords(progression);
    } catch (const ScoreError& e) {
        fail(bar, e.what());
    }
    if (pattern.empty() || chords.empty() || step < 1) {
        fail(bar, "arpeggio needs a pattern, a step and at least one chord");
    }
    // Whole steps only: 16 sixteenths at a step of 3 make 5 notes, and the last sixteenth is left
    // empty.
    const int steps = spanOf(chords) / step;
    const long base = 16L * bar;
    const auto symbol = [&](int i) {
        return pattern[static_cast<std::size_t>(i) % pattern.size()];
    };
    for (int i = 0; i < steps; ++i) {
        const char c = symbol(i);
        if (c == '.' || c == '-') {
            continue;
        }
        if (c < '0' || c > '9') {
            fail(bar, std::string("arpeggio pattern has an unknown step '") + c + "'");
        }
        int length = 1;
        while (i + length < steps && symbol(i + length) == '.') {
            ++length;
        }
        const std::vector<int> tones = voicing(chordAt(chords, i * step), low);
        const auto index = static_cast<std::size_t>(c - '0');
        // Digits past the chord's tones climb by octaves: on a triad, 3 is the lowest tone plus 12
        // and 7 is the middle tone plus 24.
        const int note = tones[index % tones.size()] + 12 * static_cast<int>(index / tones.size());
        playNote(inst, note, base + static_cast<long>(i) * step, static_cast<long>(length) * step,
                 gain, send);
    }
}

void Song::groove(const DrumKit& kit, int bar, int bars, const Groove& groove, double gain) {
    const std::pair<std::string_view, const std::vector<float>*> lanes[] = {
        {groove.kick, &kit.kick},       {groove.snare, &kit.snare}, {groove.hat, &kit.hat},
        {groove.openHat, &kit.openHat}, {groove.tom, &kit.tom},     {groove.shaker, &kit.shaker},
    };
    for (const auto& [lane, sound] : lanes) {
        if (lane.empty()) {
            continue;
        }
        // Whole bars keep the pattern lined up with the bar lines as it repeats; 32 characters
        // make a two-bar pattern.
        if (lane.size() % 16 != 0) {
            fail(bar, "a drum lane must be a whole number of bars long");
        }
        for (long s = 0; s < 16L * bars; ++s) {
            const double level = laneGain(lane[static_cast<std::size_t>(s) % lane.size()]);
            if (level > 0.0) {
                hit(*sound, 16L * bar + s, gain * level, 0.08);
            }
        }
    }
}

void Song::hit(const std::vector<float>& sound, long sixteenth, double gain, double send) {
    // Softer hits sound but do not mark the beat. In a groove at gain 0.9 an x marks it, while an
    // o at 0.45 does not.
    if (gain >= 0.5) {
        markBeat(sixteenth);
    }
    place(sound, at(sixteenth), gain, send);
}

std::vector<std::int16_t> Song::finish(double reverbLevel) {
    // In a loop the downbeat after the last bar is beat 0 again, so only a song that ends has one
    // more beat to check.
    const std::size_t beats = static_cast<std::size_t>(4 * m_bars) + (m_loop ? 0 : 1);
    for (std::size_t k = 0; k < beats; ++k) {
        if (!m_marked[k]) {
            throw std::runtime_error(m_name + ": beat " + std::to_string(k) + " (bar " +
                                     std::to_string(k / 4) + ") has no drum hit");
        }
    }

    reverberate(m_send, m_loop);
    // A song stops just short of the beat after its final downbeat, so no beat falls in silence.
    const std::size_t tail = m_loop ? 0 : m_beats.span(4) - samplesOf(0.03);
    // The tail must stay shorter than kRenderSlack, as the buffers hold no samples beyond that.
    const std::size_t length = m_length + tail;
    std::vector<double> mix(length);
    for (std::size_t n = 0; n < length; ++n) {
        mix[n] = static_cast<double>(m_dry[n]) + reverbLevel * static_cast<double>(m_send[n]);
    }
    // Done before the level is measured, so an offset does not count as loudness, and before the
    // fade, so the last sample stays at exactly zero.
    removeOffset(mix, m_loop);
    if (!m_loop) {
        // A short fade over the tail's last part so the stop is not a click.
        const std::size_t fade = samplesOf(0.12);
        for (std::size_t n = 0; n < fade; ++n) {
            mix[length - 1 - n] *= static_cast<double>(n) / static_cast<double>(fade);
        }
    }

    double energy = 0.0;
    for (const double v : mix) {
        energy += v * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(length));
    // Scaling to a fixed level means the parts' gains matter only relative to each other. A silent
    // mix keeps a gain of 1 rather than dividing by zero.
    const double gain = rms > 0.0 ? kTargetRms / rms : 1.0;
    std::vector<std::int16_t> out(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double v = softLimit(mix[n] * gain) * 32767.0;
        // Rounds to the nearest step for both signs; a bare cast would cut toward zero.
        out[n] = static_cast<std::int16_t>(std::floor(v + 0.5));
    }
    return out;
}

}  // namespace songgen
