// The onset detector on small signals whose attacks are known to the sample.

#include "Onsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace assettest {
namespace {

constexpr double kRate = 44100.0;

// Deterministic noise for the fixtures.
class Lcg {
public:
    double next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    std::uint64_t m_state = 12345;
};

std::size_t sampleAt(double ms) {
    return static_cast<std::size_t>(std::lround(ms * kRate / 1000.0));
}

// Two seconds of a held tone with some treble (scaled by `toneLevel`), a slow noise swell from
// 1500 to 1900 ms that has no attack, and noise clicks at `clicks` ms.
std::vector<double> fixture(const std::vector<double>& clicks, double clickLevel,
                            double toneLevel = 1.0) {
    std::vector<double> x(sampleAt(2000.0));
    Lcg noise;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        x[n] = toneLevel * (0.2 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                            0.02 * std::sin(2.0 * std::numbers::pi * 3300.0 * t));
        if (t >= 1.5 && t < 1.9) {
            x[n] += toneLevel * 0.1 * (t - 1.5) / 0.4 * noise.next();
        }
    }
    for (const double ms : clicks) {
        for (std::size_t n = 0; n < sampleAt(30.0); ++n) {
            x[sampleAt(ms) + n] +=
                clickLevel * std::exp(-static_cast<double>(n) / 200.0) * noise.next();
        }
    }
    return x;
}

TEST(DetectOnsets, FindsEachClickToAMillisecondAndNothingElse) {
    const std::vector<double> clicks = {0.0, 250.0, 500.5, 812.3, 1400.0, 1950.0};
    for (const double level : {0.5, 0.03}) {
        SCOPED_TRACE(level);
        const std::vector<Onset> found = detectOnsets(fixture(clicks, level), kRate);
        ASSERT_EQ(found.size(), clicks.size());
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            EXPECT_NEAR(found[i].ms, clicks[i], 1.5) << "click " << i;
        }
    }
}

TEST(DetectOnsets, IgnoresClicksFortyDecibelsUnderTheLoudest) {
    // In silence any click is a rise; only the floor under the loudest frame tells them apart.
    struct Case {
        double level;
        std::size_t found;
    };
    const Case cases[] = {{0.01, 2}, {0.002, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<double> x = fixture({100.0}, 0.5, 0.0);
        Lcg noise;
        for (std::size_t n = 0; n < sampleAt(30.0); ++n) {
            x[sampleAt(900.0) + n] +=
                c.level * std::exp(-static_cast<double>(n) / 200.0) * noise.next();
        }
        const std::vector<Onset> found = detectOnsets(x, kRate);
        ASSERT_EQ(found.size(), c.found);
        EXPECT_NEAR(found[0].ms, 100.0, 1.5);
    }
}

TEST(FitGrid, MatchesOnlyTheGridTheOnsetsAreOn) {
    std::vector<Onset> onsets;
    onsets.reserve(20);
    for (int k = 0; k < 20; ++k) {
        onsets.push_back({100.0 * k + (k % 2 == 0 ? 2.0 : -3.0), 12.0});
    }
    struct Case {
        double period;
        double offset;
        std::size_t matched;
        long firstMiss;
        double maxError;
    };
    const Case cases[] = {
        {100.0, 0.0, 20, -1, 3.0},  // on the grid
        {100.0, 20.0, 0, 0, 0.0},   // late by 20 ms
        {101.0, 0.0, 5, 3, 4.0},    // 1 ms a beat slow: beat 3 is 6 ms off its onset
        {50.0, 0.0, 20, 1, 3.0},    // twice as fast: every other point has nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " offset " << c.offset);
        const GridFit fit = fitGrid(onsets, c.period, c.offset, 2000.0, 5.0);
        EXPECT_EQ(fit.matched, c.matched);
        EXPECT_EQ(fit.firstMiss, c.firstMiss);
        EXPECT_DOUBLE_EQ(fit.maxErrorMs, c.maxError);
    }
}

}  // namespace
}  // namespace assettest
