// Checks the generated songs as the game will use them: their format and length, an attack
// wherever one of the game's arrows can cross its target, a beat without drift, and a title loop
// without a seam.

#include "Onsets.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace assettest {
namespace {

constexpr double kRate = 44100.0;

struct SongCase {
    const char* file;
    double beatMs;
};

// The songs and the beat the game counts from their first sample.
const SongCase kSongs[] = {
    {"tetris.wav", 403.0},
    {"Travelers.wav", 652.0},
    {"Weight of the World.wav", 400.0},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SongCase& song, std::ostream* out) { *out << song.file; }

WavFile load(const char* file) {
    return readWav(std::filesystem::path(ARROWBEAT_SOUNDS_DIR) / file);
}

double durationMs(const WavFile& wav) {
    return static_cast<double>(wav.samples.size()) * 1000.0 / kRate;
}

void expectGameFormat(const WavFile& wav) {
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    EXPECT_EQ(wav.format, 1) << "integer PCM";
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 44100u);
    EXPECT_GE(wav.channels, 1);
    EXPECT_LE(wav.channels, 2);
}

double rms(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t n = from; n < from + count; ++n) {
        sum += x[n] * x[n];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

class SongFile : public testing::TestWithParam<SongCase> {};

TEST_P(SongFile, IsSixteenBitPcmAt44100LastingOneToTwoMinutes) {
    const WavFile wav = load(GetParam().file);
    expectGameFormat(wav);
    EXPECT_GE(durationMs(wav), 60000.0);
    EXPECT_LE(durationMs(wav), 120000.0);
    double peak = 0.0;
    for (const double v : wav.samples) {
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, 0.99) << "clipping";
    const double level = 20.0 * std::log10(rms(wav.samples, 0, wav.samples.size()));
    EXPECT_GT(level, -20.0) << "too quiet";
    EXPECT_LT(level, -10.0) << "too loud";
}

// The game's beat spawner at its default step: the beat grid starts in the step the song is
// chosen in, an arrow may spawn in any later step whose time lies within 15 ms of a beat, and its
// centre crosses its target's 25 2/3 steps after that step.
constexpr int kStepMs = 33;
constexpr double kTravelMs = 847.0;

// Every moment an arrow of the song can cross its target, in ms from the music's first sample,
// up to `endMs`: one for each beat whose window a step falls in, whichever beats the spawn gap
// lets through in a given run.
std::vector<double> crossings(int beatMs, double endMs) {
    std::vector<double> out;
    for (int step = 1; step * kStepMs + kTravelMs < endMs; ++step) {
        const int phase = (step * kStepMs) % beatMs;
        if (phase < 16 || phase > beatMs - 16) {
            out.push_back(step * kStepMs + kTravelMs);
        }
    }
    return out;
}

// Sorted distances from each moment to the nearest onset.
std::vector<double> distances(const std::vector<double>& moments,
                              const std::vector<Onset>& onsets) {
    std::vector<double> out;
    for (const double moment : moments) {
        double nearest = 1e9;
        for (const Onset& onset : onsets) {
            nearest = std::min(nearest, std::fabs(onset.ms - moment));
        }
        out.push_back(nearest);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(SongFile, HasAnAttackWhereverAnArrowCanCrossItsTarget) {
    const SongCase song = GetParam();
    const WavFile wav = load(song.file);
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    const std::vector<Onset> onsets = detectOnsets(wav.samples, kRate);
    const std::vector<double> moments = crossings(static_cast<int>(song.beatMs), durationMs(wav));
    ASSERT_GT(moments.size(), 100u);

    // The song's beats lean half-way toward the crossings, which come up to 15 ms either side of
    // a straight grid: each crossing is within 7.5 ms of its beat's attack, give or take the
    // detector's millisecond.
    const std::vector<double> onTime = distances(moments, onsets);
    const double median = onTime[onTime.size() / 2];
    std::printf(
        "%s: %zu crossings, %zu onsets, crossing to attack median %.2f ms, largest %.2f ms\n",
        song.file, moments.size(), onsets.size(), median, onTime.back());
    EXPECT_LE(onTime.back(), 9.5) << "a crossing without an attack near it";
    EXPECT_LE(median, 5.0);

    // The same check must fail for crossings 20 ms late, or it would prove nothing.
    std::vector<double> late = moments;
    for (double& moment : late) {
        moment += 20.0;
    }
    EXPECT_GT(distances(late, onsets)[late.size() / 2], 10.0) << "crossings 20 ms late still fit";
}

TEST_P(SongFile, KeepsItsBeatWithoutDriftAndPlaysOnlyOnSixteenthNotes) {
    const SongCase song = GetParam();
    const WavFile wav = load(song.file);
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    const std::vector<Onset> onsets = detectOnsets(wav.samples, kRate);
    const double end = durationMs(wav);
    // The song's own beat k lies at lead + k beats, give or take its lean toward the crossings.
    const double lead = std::fmod(kTravelMs, song.beatMs);
    constexpr double kLeanMs = 8.5;

    const GridFit fit = fitGrid(onsets, song.beatMs, lead, end, kLeanMs);
    EXPECT_EQ(fit.matched, fit.beats)
        << "first beat without an attack: " << fit.firstMiss << " at "
        << lead + static_cast<double>(fit.firstMiss) * song.beatMs << " ms";
    std::printf("%s: %zu beats, largest beat error %.2f ms\n", song.file, fit.beats,
                fit.maxErrorMs);

    double worst = 0.0;
    double worstAt = 0.0;
    for (const Onset& onset : onsets) {
        const double off = offGrid(onset.ms - lead, song.beatMs / 4.0);
        if (off > worst) {
            worst = off;
            worstAt = onset.ms;
        }
    }
    EXPECT_LE(worst, kLeanMs) << "an attack off the sixteenth-note grid at " << worstAt << " ms";

    // A grid running 0.2 % slow must lose the attacks within a few dozen beats: the song does
    // not drift.
    const GridFit slow = fitGrid(onsets, song.beatMs * 1.002, lead, end, kLeanMs);
    EXPECT_GE(slow.firstMiss, 0) << "a grid 0.2 % slow still fits";
    EXPECT_LT(slow.firstMiss, 60) << "a grid 0.2 % slow fits for too long";
}

INSTANTIATE_TEST_SUITE_P(Songs, SongFile, testing::ValuesIn(kSongs),
                         [](const testing::TestParamInfo<SongCase>& param) {
                             std::string name;
                             for (const char* c = param.param.file; *c != '.'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

// Sorted absolute values of the k-th difference inside the track, for "typical step" bounds.
std::vector<double> steps(const std::vector<double>& x, int order) {
    std::vector<double> out;
    out.reserve(x.size());
    for (std::size_t n = 2; n < x.size(); ++n) {
        const double d = order == 1 ? x[n] - x[n - 1] : x[n] - 2.0 * x[n - 1] + x[n - 2];
        out.push_back(std::fabs(d));
    }
    return out;
}

double percentile(std::vector<double> values, double fraction) {
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

TEST(TitleMusic, LoopsSeamlesslyOverWholeBars) {
    constexpr double kBeatMs = 500.0;
    const WavFile wav = load("titlemusic.wav");
    expectGameFormat(wav);
    const std::vector<double>& x = wav.samples;
    ASSERT_GT(x.size(), 3u);
    EXPECT_GE(durationMs(wav), 20000.0);
    EXPECT_LE(durationMs(wav), 40000.0);
    const auto bar = static_cast<std::size_t>(4.0 * kBeatMs * kRate / 1000.0);
    EXPECT_EQ(x.size() % bar, 0u) << "not a whole number of " << bar << "-sample bars";

    // Across the loop point the wave must move like it does anywhere else: no jump, no kink.
    const std::size_t last = x.size() - 1;
    const double step = std::fabs(x[0] - x[last]);
    const double bend = std::fabs(x[0] - 2.0 * x[last] + x[last - 1]);
    EXPECT_LE(step, percentile(steps(x, 1), 0.99)) << "a click where the loop wraps";
    EXPECT_LE(bend, percentile(steps(x, 2), 0.99)) << "a kink where the loop wraps";

    // No fade at either end: both sides of the seam play at the track's level.
    const auto half = static_cast<std::size_t>(kRate / 2.0);
    const double whole = rms(x, 0, x.size());
    const double head = rms(x, 0, half);
    const double tail = rms(x, x.size() - half, half);
    EXPECT_GT(head, whole / 2.0) << "the loop fades in";
    EXPECT_GT(tail, whole / 2.0) << "the loop fades out";
}

}  // namespace
}  // namespace assettest
