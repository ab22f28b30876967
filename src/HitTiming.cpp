#include "HitTiming.h"

#include "Lane.h"
#include "TimingLabel.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/Object.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

/// Where the world update of an arrow's spawn step put it, and that step's time.
struct Spawn {
    int64_t time_us = 0;
    float y = 0;
};

/// The class's state: one song run's at a time.
struct State {
    bool in_run = false;
    std::map<int, Spawn> spawns;  ///< by object id, until the arrow is hit or the run ends
    std::vector<int> errors_ms;
    bool shown = false;
    HitTiming::Shown last;
};

State& state() {
    static State s;
    return s;
}

/// The median of sorted values (the mean of the middle two for an even count).
double medianOf(const std::vector<double>& sorted) {
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

}  // namespace

bool HitTiming::enabled() { return df::GM().getConfiguration().show_timing; }

void HitTiming::beginRun() {
    if (!enabled()) {
        return;
    }
    State& s = state();
    s.in_run = true;
    s.spawns.clear();
    s.errors_ms.clear();
}

void HitTiming::noteSpawn(const df::Object& moving) {
    if (!enabled()) {
        return;
    }
    // Made on the step event: the world update still to come moves it once, at this step's time.
    // The step's time takes no clock reading, so a replay's readings stay the recorded ones.
    state().spawns[moving.getId()] = {df::GM().getStepTime(),
                                      moving.getPosition().getY() + moving.getVelocity().getY()};
}

void HitTiming::noteHit(std::size_t lane, const df::Object& target, const df::Object& moving,
                        int64_t press_us) {
    if (!enabled()) {
        return;
    }
    State& s = state();
    const auto it = s.spawns.find(moving.getId());
    const double speed = -static_cast<double>(moving.getVelocity().getY());
    if (it == s.spawns.end() || speed <= 0.0) {
        return;  // not spawned in this run, or not climbing: it never crosses
    }
    const double rows = static_cast<double>(it->second.y) - target.getPosition().getY();
    const double step_us = static_cast<double>(df::GM().getFrameTime()) * 1000.0;
    const double crossing_us = static_cast<double>(it->second.time_us) + rows / speed * step_us;
    s.spawns.erase(it);
    const int ms =
        static_cast<int>(std::lround((static_cast<double>(press_us) - crossing_us) / 1000.0));
    df::LM().writeLog("timing %s %s ms", LANES[lane].name, signedMs(ms).c_str());
    s.errors_ms.push_back(ms);
    s.shown = true;
    s.last = {ms, lane, df::GM().getStepCount()};
    TimingLabel::show();
}

void HitTiming::endRun() {
    State& s = state();
    if (!enabled() || !s.in_run) {
        return;
    }
    s.in_run = false;
    df::LM().writeLog("%s", summaryLine(summarize(s.errors_ms)).c_str());
}

const HitTiming::Shown* HitTiming::lastShown() { return state().shown ? &state().last : nullptr; }

void HitTiming::resetClassState() { state() = State{}; }

HitTiming::Summary HitTiming::summarize(std::vector<int> errors_ms) {
    Summary summary;
    summary.hits = errors_ms.size();
    if (errors_ms.empty()) {
        return summary;
    }
    std::vector<double> sorted(errors_ms.begin(), errors_ms.end());
    std::sort(sorted.begin(), sorted.end());
    const double median = medianOf(sorted);
    std::vector<double> deviations;
    deviations.reserve(sorted.size());
    for (const double e : sorted) {
        deviations.push_back(std::fabs(e - median));
    }
    std::sort(deviations.begin(), deviations.end());
    summary.median = static_cast<int>(std::lround(median));
    summary.spread = static_cast<int>(std::lround(medianOf(deviations)));
    summary.early = static_cast<std::size_t>(
        std::count_if(errors_ms.begin(), errors_ms.end(), [](int e) { return e < 0; }));
    summary.late = static_cast<std::size_t>(
        std::count_if(errors_ms.begin(), errors_ms.end(), [](int e) { return e > 0; }));
    return summary;
}

std::string HitTiming::summaryLine(const Summary& s) {
    return "timing summary: " + std::to_string(s.hits) + " hits, median " + signedMs(s.median) +
           " ms, spread " + std::to_string(s.spread) + " ms, " + std::to_string(s.early) +
           " early, " + std::to_string(s.late) + " late";
}

std::string HitTiming::signedMs(int ms) {
    // Built in place: g++ 12 at -O2 warns falsely (-Wrestrict) of a literal joined to a string.
    std::string text = std::to_string(ms);
    if (ms >= 0) {
        text.insert(text.begin(), '+');
    }
    return text;
}
