// The engine core without a window: world update and collision queries as the world grows, event
// delivery, and drawing into the headless text grid. Prints the console report, then the summary
// rows that bench/run gathers.

#include "BenchSupport.h"
#include "RunCollector.h"
#include "df/DisplayManager.h"
#include "df/Event.h"
#include "df/WorldManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using benchmark::Counter;
using dfbench::RunCollector;

constexpr int REPETITIONS = 5;
constexpr char PING_EVENT[] = "bench-ping";

/// A scratch folder with a headless engine started in it, for one benchmark; the benchmark is
/// marked skipped when the engine does not start.
class HeadlessBench {
public:
    explicit HeadlessBench(benchmark::State& state)
        : m_engine(dfbench::headlessConfig(m_dir.path())) {
        if (!m_engine.ok()) {
            state.SkipWithError("the engine did not start");
        }
    }

    [[nodiscard]] bool ok() const { return m_engine.ok(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_dir.path(); }

private:
    dfbench::ScratchDir m_dir;  // first: the engine starts inside it
    dfbench::EngineSession m_engine;
};

// World update: N SOFT movers falling through a row of SOFT targets at constant density.
void WorldUpdate(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    dfbench::CrossingCounts counts;
    const dfbench::CrossingWorld world =
        dfbench::buildCrossingWorld(static_cast<int>(state.range(0)), counts);
    for (auto _ : state) {
        df::WM().update();
    }
    state.counters["objects"] = static_cast<double>(world.movers + world.targets);
    state.counters["collisions/step"] =
        Counter(static_cast<double>(counts.collisions), Counter::kAvgIterations);
    state.counters["wraps/step"] =
        Counter(static_cast<double>(counts.outs), Counter::kAvgIterations);
}
BENCHMARK(WorldUpdate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// Query points spread by a fixed sequence over a square of side `spread` centred in a world of
// side `extent`, the same in every run.
std::vector<df::Vector> queryPoints(float extent, float spread) {
    std::vector<df::Vector> points;
    uint32_t seed = 12345;
    const auto next = [&]() {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<float>(seed >> 8U) / static_cast<float>(1U << 24U);
    };
    const float origin = (extent - spread) / 2.0F;
    for (int i = 0; i < 1024; ++i) {
        const float x = origin + next() * spread;
        points.emplace_back(x, origin + next() * spread);
    }
    return points;
}

// getCollisions for a box of side state.range(1) against state.range(0) objects on a lattice, so
// that the number near the box stays the same while the world grows. With state.range(2) == 0 the
// queries are spread over the whole world, so a larger world also means more cache misses; with 1
// they stay in one 16 × 16 neighbourhood, which leaves only the work the query does.
void CollisionQuery(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    const float extent = dfbench::buildLattice(static_cast<int>(state.range(0)));
    const auto side = static_cast<float>(state.range(1));
    const df::Object* p_probe = dfbench::makeProbe(side, side);
    const std::vector<df::Vector> points =
        queryPoints(extent, state.range(2) != 0 ? std::min(extent, 16.0F) : extent);
    std::size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const df::ObjectList found = df::WM().getCollisions(p_probe, points[i++ & 1023U]);
        hits += static_cast<int64_t>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits/query"] = Counter(static_cast<double>(hits), Counter::kAvgIterations);
}
BENCHMARK(CollisionQuery)
    ->Args({100, 3, 0})
    ->Args({1000, 3, 0})
    ->Args({10000, 3, 0})
    ->Args({100000, 3, 0})
    ->Args({100, 3, 1})
    ->Args({100000, 3, 1})
    ->Args({10000, 9, 0})
    ->Args({10000, 27, 0})
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The reference for the query: the same question answered by testing every object.
void CollisionQueryAllObjects(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    const float extent = dfbench::buildLattice(static_cast<int>(state.range(0)));
    const auto side = static_cast<float>(state.range(1));
    const df::Object* p_probe = dfbench::makeProbe(side, side);
    const df::ObjectList all = df::WM().getAllObjects();
    const std::vector<df::Vector> points = queryPoints(extent, extent);
    std::size_t i = 0;
    int64_t hits = 0;
    df::ObjectList found;
    for (auto _ : state) {
        const df::Box box = p_probe->getWorldBox(points[i++ & 1023U]);
        found.clear();
        for (df::Object* p_o : all) {
            if (p_o != p_probe && df::boxIntersectsBox(box, p_o->getWorldBox())) {
                found.push_back(p_o);
            }
        }
        hits += static_cast<int64_t>(found.size());
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits/query"] = Counter(static_cast<double>(hits), Counter::kAvgIterations);
}
BENCHMARK(CollisionQueryAllObjects)
    ->Args({100, 3})
    ->Args({1000, 3})
    ->Args({10000, 3})
    ->Args({100000, 3})
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

/// Counts the pings it receives.
class Receiver final : public df::Object {
public:
    Receiver() {
        setSolidness(df::SPECTRAL);
        registerInterest(PING_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == PING_EVENT) {
            ++m_count;
            return 1;
        }
        return 0;
    }
    [[nodiscard]] int64_t count() const { return m_count; }

private:
    int64_t m_count = 0;
};

// One event delivered through the world's interest lists to state.range(0) receivers.
void EventDispatch(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
        new Receiver;
    }
    df::Event ping;
    ping.setType(PING_EVENT);
    int delivered = 0;
    for (auto _ : state) {
        delivered = df::WM().onEvent(&ping);
        benchmark::DoNotOptimize(delivered);
    }
    if (delivered != state.range(0)) {
        state.SkipWithError("not every receiver got the event");
    }
}
BENCHMARK(EventDispatch)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

// The reference for delivery: the same handlers called directly in a loop.
void EventDirectCalls(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    std::vector<df::Object*> receivers;
    for (int64_t i = 0; i < state.range(0); ++i) {
        receivers.push_back(new Receiver);
    }
    df::Event ping;
    ping.setType(PING_EVENT);
    for (auto _ : state) {
        int handled = 0;
        for (df::Object* p_o : receivers) {
            handled += p_o->eventHandler(&ping);
        }
        benchmark::DoNotOptimize(handled);
    }
}
BENCHMARK(EventDirectCalls)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

constexpr int VIEW_W = 80;
constexpr int VIEW_H = 24;

// One headless frame: state.range(0) is 1 for a full 80 × 24 sprite drawn by the world, 0 for an
// empty world (the frame's fixed cost).
void HeadlessFrame(benchmark::State& state) {
    const HeadlessBench bench(state);
    if (!bench.ok()) {
        return;
    }
    if (state.range(0) != 0) {
        if (dfbench::makeFullFrame(bench.path(), VIEW_W, VIEW_H) == nullptr) {
            state.SkipWithError("the full-frame sprite did not load");
            return;
        }
    }
    int step = 0;
    for (auto _ : state) {
        df::DM().beginFrame();
        df::WM().draw();
        df::DM().endFrame(step++);
    }
    // Check that the frame measured is the frame meant: every cell drawn, or none.
    const std::string text = df::DM().getFrameText();
    const auto blanks = static_cast<int64_t>(std::count(text.begin(), text.end(), ' '));
    const int64_t expected_blanks = state.range(0) != 0 ? 0 : VIEW_W * VIEW_H;
    if (blanks != expected_blanks) {
        state.SkipWithError("the frame does not hold what it should");
    }
}
BENCHMARK(HeadlessFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true);

void printRows(const RunCollector& runs) {
    using dfbench::formatRatio;
    using dfbench::formatSeconds;
    using dfbench::metText;
    using dfbench::printRow;

    const auto* w100 = runs.find("WorldUpdate/100");
    const auto* w1k = runs.find("WorldUpdate/1000");
    const auto* w10k = runs.find("WorldUpdate/10000");
    if (w100 != nullptr && w1k != nullptr && w10k != nullptr) {
        const double t100 = RunCollector::realSeconds(*w100);
        const double t1k = RunCollector::realSeconds(*w1k);
        const double t10k = RunCollector::realSeconds(*w10k);
        printRow("world update, 100 movers", formatSeconds(t100) + " per step", "", "", "", "");
        printRow("world update, 1,000 movers", formatSeconds(t1k) + " per step", "", "", "", "");
        printRow("world update, 10,000 movers", formatSeconds(t10k) + " per step", "", "", "< 5 ms",
                 metText(t10k < 5e-3));
        printRow("world update, t(10k) / t(1k)", formatSeconds(t10k), formatSeconds(t1k),
                 formatRatio(t10k / t1k), "<= 12", metText(t10k / t1k <= 12.0));
    }
    if (const auto* w100k = runs.find("WorldUpdate/100000"); w100k != nullptr && w10k != nullptr) {
        const double t100k = RunCollector::realSeconds(*w100k);
        const double t10k = RunCollector::realSeconds(*w10k);
        printRow("world update, 100,000 movers (vs 10,000)", formatSeconds(t100k) + " per step",
                 formatSeconds(t10k), formatRatio(t100k / t10k), "< 10 ms", metText(t100k < 10e-3));
    }
    // The query should cost about the same whatever the number of objects: judged as at most 3×
    // from 100 to 100,000 objects (1,000× more), where testing every object grows with N.
    const std::array<const char*, 4> counts{"100", "1000", "10000", "100000"};
    const auto* q_first = runs.find("CollisionQuery/100/3/0");
    for (const char* n : counts) {
        const auto* q = runs.find(std::string("CollisionQuery/") + n + "/3/0");
        const auto* ref = runs.find(std::string("CollisionQueryAllObjects/") + n + "/3");
        if (q == nullptr || ref == nullptr || q_first == nullptr) {
            continue;
        }
        const double tq = RunCollector::realSeconds(*q);
        const double growth = tq / RunCollector::realSeconds(*q_first);
        printRow(std::string("collision query, 3x3 box, ") + n + " objects (vs testing all)",
                 formatSeconds(tq) + ", " + formatRatio(growth) + " of N=100",
                 formatSeconds(RunCollector::realSeconds(*ref)),
                 formatRatio(tq / RunCollector::realSeconds(*ref)), "<= 3x of N=100",
                 metText(growth <= 3.0));
    }
    const auto* local_small = runs.find("CollisionQuery/100/3/1");
    const auto* local_large = runs.find("CollisionQuery/100000/3/1");
    if (local_small != nullptr && local_large != nullptr) {
        const double t = RunCollector::realSeconds(*local_large);
        const double t_ref = RunCollector::realSeconds(*local_small);
        printRow(
            "collision query, 3x3 box, 100,000 objects, queries in one neighbourhood (vs 100 "
            "objects)",
            formatSeconds(t), formatSeconds(t_ref), formatRatio(t / t_ref), "", "-");
    }
    const auto* q3 = runs.find("CollisionQuery/10000/3/0");
    for (const char* side : {"9", "27"}) {
        const auto* q = runs.find(std::string("CollisionQuery/10000/") + side + "/0");
        if (q == nullptr || q3 == nullptr) {
            continue;
        }
        const auto hitsText = [](const RunCollector::Run& run) {
            return std::to_string(std::lround(RunCollector::counter(run, "hits/query")));
        };
        printRow(std::string("collision query, ") + side + "x" + side +
                     " box, 10,000 objects (vs 3x3 box)",
                 formatSeconds(RunCollector::realSeconds(*q)) + ", " + hitsText(*q) + " hits",
                 formatSeconds(RunCollector::realSeconds(*q3)) + ", " + hitsText(*q3) + " hits",
                 formatRatio(RunCollector::realSeconds(*q) / RunCollector::realSeconds(*q3)),
                 "grows with the hits", "-");
    }
    const auto* ev = runs.find("EventDispatch/1000");
    const auto* direct = runs.find("EventDirectCalls/1000");
    if (ev != nullptr && direct != nullptr) {
        const double t = RunCollector::realSeconds(*ev);
        printRow("event dispatch, 1,000 receivers (vs direct calls)", formatSeconds(t),
                 formatSeconds(RunCollector::realSeconds(*direct)),
                 formatRatio(t / RunCollector::realSeconds(*direct)), "< 50 µs",
                 metText(t < 50e-6));
    }
    const auto* full = runs.find("HeadlessFrame/1");
    const auto* empty = runs.find("HeadlessFrame/0");
    if (full != nullptr && empty != nullptr) {
        const double t = RunCollector::realSeconds(*full);
        printRow("drawing, headless 80x24 frame (vs empty frame)", formatSeconds(t),
                 formatSeconds(RunCollector::realSeconds(*empty)),
                 formatRatio(t / RunCollector::realSeconds(*empty)), "< 0.2 ms",
                 metText(t < 0.2e-3));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    printRows(runs);
    benchmark::Shutdown();
    return 0;
}
