/*
 * Turns press times into signed errors against a regular beat and sums them up by medians. Each
 * press stores one error in microseconds; the result converts them to milliseconds and takes the
 * median twice.
 */
#include "Round.h"

#include <algorithm>
#include <cassert>
#include <cmath>

Round::Round(int64_t start_us, int64_t period_us) : m_start_us(start_us), m_period_us(period_us) {
    assert(period_us > 0 && "a round needs a positive beat period");
    // With asserts compiled out, this still keeps the divisions by the period from dividing by
    // zero.
    if (m_period_us <= 0) {
        m_period_us = 1;
    }
}

void Round::press(int64_t time_us) {
    const int64_t since = time_us - m_start_us;
    // Nearest beat, rounding half a period up; nothing comes before the first beat.
    int64_t beat = (since + m_period_us / 2) / m_period_us;
    if (since + m_period_us / 2 < 0) {
        beat = 0;
    }
    // With a period of 500000, a press at 240000 belongs to beat 0 (error +240000) and one at
    // 260000 to beat 1 (error -240000).
    m_errors_us.push_back(since - beat * m_period_us);
}

bool Round::onBeat(int64_t time_us, int64_t flash_us) const {
    const int64_t since = time_us - m_start_us;
    // The sign test is needed because the remainder of a negative number is zero or negative, and
    // would pass as lit.
    return since >= 0 && since % m_period_us < flash_us;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

RoundResult Round::result() const {
    std::vector<double> errors_ms;
    errors_ms.reserve(m_errors_us.size());
    for (const int64_t error : m_errors_us) {
        errors_ms.push_back(static_cast<double>(error) / 1000.0);
    }
    RoundResult result;
    result.presses = presses();
    result.median_ms = median(errors_ms);
    std::vector<double> deviations;
    deviations.reserve(errors_ms.size());
    for (const double error : errors_ms) {
        deviations.push_back(std::abs(error - result.median_ms));
    }
    // Errors of 10, 12 and 40 have median 12 and deviations 2, 0 and 28, so the spread is 2: one
    // stray press barely counts.
    result.spread_ms = median(deviations);
    return result;
}
