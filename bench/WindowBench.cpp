// The real window (under Xvfb on the build machines): CPU and draw calls per frame for a full
// 80 × 24 frame, for the same frame standing still under one moving arrow, and for the game's
// title screen, each beside an engine that only clears and shows the whole window, all in this
// one process. Draw calls and swaps are counted when the GL counting
// library (bench/GlCount.cpp) is preloaded. Prints the console report, then the summary rows.

#include "BenchSupport.h"
#include "Floor.h"
#include "InputRows.h"
#include "RunCollector.h"
#include "df/DisplayManager.h"
#include "df/EventStep.h"
#include "df/GameManager.h"
#include "df/WorldManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#if DF_BENCH_HAS_GAME
#include "GameStart.h"
#include "StartUp.h"
#endif

namespace {

using benchmark::Counter;
using dfbench::RunCollector;

constexpr int FRAMES = 300;
constexpr int REPETITIONS = 3;
constexpr int WARM_UP_STEPS = 10;
constexpr int VIEW_W = 80;
constexpr int VIEW_H = 24;

/// Draw calls and swaps so far, from the preloaded counting library.
struct GlCounts {
    bool available = false;
    uint64_t draws = 0;
    uint64_t swaps = 0;
};

GlCounts glCounts() {
    using Getter = uint64_t (*)();
    GlCounts c;
    auto* draws = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "dfGlDrawCalls"));
    auto* swaps = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "dfGlSwaps"));
    if (draws != nullptr && swaps != nullptr) {
        c.available = true;
        c.draws = draws();
        c.swaps = swaps();
    }
    return c;
}

void addGlCounters(benchmark::State& state, const GlCounts& before) {
    const GlCounts after = glCounts();
    if (!after.available) {
        return;
    }
    state.counters["draws/frame"] =
        Counter(static_cast<double>(after.draws - before.draws), Counter::kAvgIterations);
    state.counters["swaps/frame"] =
        Counter(static_cast<double>(after.swaps - before.swaps), Counter::kAvgIterations);
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

using Redraw = df::Configuration::FrameRedraw;

df::Configuration windowConfig(const std::filesystem::path& dir, df::Configuration::ClockMode clock,
                               Redraw redraw = Redraw::CHANGED) {
    df::Configuration c = dfbench::headlessConfig(dir);
    c.display = df::Configuration::Display::WINDOW;
    c.clock = clock;
    c.frame_redraw = redraw;
    return c;
}

std::filesystem::path gameDir() {
    const char* dir = std::getenv("ARROWBEAT_GAME_DIR");
    return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                          : std::filesystem::path(DF_BENCH_GAME_DIR);
}

/// What a window benchmark shows.
enum class Scene {
    /// A blinking dot, in a window that draws every frame whole: the frame is cleared and shown
    /// with almost nothing drawn (the baseline).
    CLEAR_AND_DISPLAY,
    /// The full 80 × 24 sprite, every character changing every frame.
    FULL_FRAME,
    /// The full sprite standing still, one arrow rising over it.
    STILL_FRAME_ONE_MOVER,
};

Redraw redrawFor(Scene scene) {
    return scene == Scene::CLEAR_AND_DISPLAY ? Redraw::FULL : Redraw::CHANGED;
}

void makeRisingArrow(int lane, float row);

/// Fills the world of a window benchmark. False when the sprite did not load.
bool populateWindow(const std::filesystem::path& dir, Scene scene) {
    switch (scene) {
        case Scene::CLEAR_AND_DISPLAY:
            dfbench::makeBlinker();
            return true;
        case Scene::FULL_FRAME:
            return dfbench::makeFullFrame(dir, VIEW_W, VIEW_H) != nullptr;
        case Scene::STILL_FRAME_ONE_MOVER:
            if (dfbench::makeFullFrame(dir, VIEW_W, VIEW_H, false) == nullptr) {
                return false;
            }
            makeRisingArrow(1, 20.0F);
            return true;
    }
    return false;
}

/// Steps a few frames unmeasured, then one per iteration, and adds the GL counts per frame.
void stepFrames(benchmark::State& state) {
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        df::GM().step();
    }
    const GlCounts before = glCounts();
    for (auto _ : state) {
        df::GM().step();
    }
    addGlCounters(state, before);
}

// The engine in a window showing a Scene (state.range(0)): the baseline, the full frame, or the
// still full frame under a mover. Stepped on the virtual clock, so frames follow each other
// without pacing.
void WindowFrame(benchmark::State& state) {
    const dfbench::ScratchDir dir;
    const auto scene = static_cast<Scene>(state.range(0));
    const dfbench::EngineSession engine(
        windowConfig(dir.path(), df::Configuration::ClockMode::VIRTUAL, redrawFor(scene)));
    if (!engine.ok()) {
        state.SkipWithError("the engine did not open a window");
        return;
    }
    if (!populateWindow(dir.path(), scene)) {
        state.SkipWithError("the full-frame sprite did not load");
        return;
    }
    stepFrames(state);
}
BENCHMARK(WindowFrame)
    ->Arg(static_cast<int64_t>(Scene::CLEAR_AND_DISPLAY))
    ->Arg(static_cast<int64_t>(Scene::FULL_FRAME))
    ->Arg(static_cast<int64_t>(Scene::STILL_FRAME_ONE_MOVER))
    ->Iterations(FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

#if DF_BENCH_HAS_GAME

/// The game started by its own start-up routine in the staged run folder, with a configuration
/// written for the benchmark; shut down on destruction.
class GameSession {
public:
    GameSession(const char* clock, const char* audio)
        : m_cwd(gameDir()),
          m_config_env("DF_CONFIG", (m_dir.path() / "df-config.txt").string()),
          m_log_env("DF_LOG", (m_dir.path() / "game.log").string()) {
        const std::string config = std::string("display = window\nclock = ") + clock +
                                   "\naudio = " + audio + "\nrandom_seed = 1\n";
        if (!m_cwd.ok() || !dfbench::writeText(m_dir.path() / "df-config.txt", config)) {
            return;
        }
        resetClassLevelState();
        m_ok = startUpGame();
        if (m_ok && df::WM().objectsOfType(TITLE_SCREEN_TYPE).size() != 1) {
            std::fprintf(stderr, "arrowbeat bench: the game started without its title screen\n");
            df::GM().shutDown();
            m_ok = false;
        }
    }
    ~GameSession() {
        if (m_ok) {
            df::GM().shutDown();
        }
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    GameSession(GameSession&&) = delete;
    GameSession& operator=(GameSession&&) = delete;

    /// Whether the game started and shows its title screen.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    dfbench::ScratchDir m_dir;
    dfbench::WorkingDir m_cwd;
    dfbench::ScopedEnv m_config_env;
    dfbench::ScopedEnv m_log_env;
    bool m_ok = false;
};

// The title screen, stepped without pacing: what one frame of it costs.
void TitleFrame(benchmark::State& state) {
    const GameSession game("virtual", "simulated");
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    stepFrames(state);
}
BENCHMARK(TitleFrame)
    ->Iterations(FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The title screen's frame in its three parts, each timed on the process's CPU clock: rebuilding
// it (the world draws into the vertex batch), submitting it (clear and the batched draw) and
// showing it (the swap, where the GL driver rasterises). What skipping an unchanged frame could
// save is the first part alone (skip the rebuild) or all three (skip showing).
void TitlePhases(benchmark::State& state) {
    const GameSession game("virtual", "simulated");
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        df::GM().step();
    }
    int64_t rebuild = 0;
    int64_t submit = 0;
    int64_t show = 0;
    int step = df::GM().getStepCount();
    for (auto _ : state) {
        const int64_t t0 = dfbench::processCpuNanos();
        df::DM().beginFrame();
        df::WM().draw();
        const int64_t t1 = dfbench::processCpuNanos();
        df::DM().endFrame(step++);
        const int64_t t2 = dfbench::processCpuNanos();
        df::DM().swapBuffers();
        const int64_t t3 = dfbench::processCpuNanos();
        rebuild += t1 - t0;
        submit += t2 - t1;
        show += t3 - t2;
    }
    state.counters["rebuild_cpu_us"] =
        Counter(static_cast<double>(rebuild) / 1e3, Counter::kAvgIterations);
    state.counters["submit_cpu_us"] =
        Counter(static_cast<double>(submit) / 1e3, Counter::kAvgIterations);
    state.counters["show_cpu_us"] =
        Counter(static_cast<double>(show) / 1e3, Counter::kAvgIterations);
}
BENCHMARK(TitlePhases)
    ->Iterations(FRAMES)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

#endif  // DF_BENCH_HAS_GAME

/// CPU used while the engine runs paced steps on the real clock.
struct Paced {
    bool ok = false;
    int steps = 0;
    double wall = 0.0;  ///< seconds
    double cpu = 0.0;   ///< seconds of process CPU
    [[nodiscard]] double share() const { return wall > 0.0 ? cpu / wall : 0.0; }
    [[nodiscard]] double perFrame() const { return steps > 0 ? cpu / steps : 0.0; }
};

Paced runPaced(int steps) {
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        df::GM().step();
    }
    Paced p;
    const int64_t wall0 = dfbench::monotonicNanos();
    const int64_t cpu0 = dfbench::processCpuNanos();
    for (int i = 0; i < steps; ++i) {
        df::GM().step();
    }
    p.cpu = static_cast<double>(dfbench::processCpuNanos() - cpu0) / 1e9;
    p.wall = static_cast<double>(dfbench::monotonicNanos() - wall0) / 1e9;
    p.steps = steps;
    p.ok = true;
    return p;
}

/// A scene in a window on the real clock.
Paced pacedWindow(int steps, Scene scene) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        windowConfig(dir.path(), df::Configuration::ClockMode::REAL, redrawFor(scene)));
    if (!engine.ok() || !populateWindow(dir.path(), scene)) {
        return {};
    }
    return runPaced(steps);
}

#if DF_BENCH_HAS_GAME
Paced pacedTitle(int steps, const char* audio, const std::function<void()>& after_start_up = {}) {
    const GameSession game("real", audio);
    if (game.ok() && after_start_up) {
        after_start_up();
    }
    return game.ok() ? runPaced(steps) : Paced{};
}
#endif

std::string percent(double share);
double floorCpu(const std::map<std::string, double>& floor, const std::string& which);
std::string withFloor(const std::string& reference, double cpu_per_frame, double floor_cpu,
                      const char* what);

// ---- The song screen at the display's rate: frames between steps ----

/// Steady time in microseconds, on the clock the GL counting library stamps swaps with.
int64_t steadyMicros() { return dfbench::monotonicNanos() / 1000; }

/// When each step drew (microseconds): the world draws this object last of all.
std::vector<int64_t>& drawTimes() {
    static std::vector<int64_t> times;
    return times;
}

class DrawClock : public df::Object {
public:
    DrawClock() {
        setType("DrawClock");
        setSolidness(df::SPECTRAL);
        setAltitude(df::MAX_ALTITUDE);
    }
    int draw() override {
        drawTimes().push_back(steadyMicros());
        return 0;
    }
};

/// A song screen's still part: four targets along the top, a frame, counters.
class StillScreen : public df::Object {
public:
    StillScreen() {
        setType("StillScreen");
        setSolidness(df::SPECTRAL);
    }
    int draw() override {
        const df::DisplayManager& dm = df::DM();
        for (int lane = 0; lane < 4; ++lane) {
            const float x = 25.0F + 10.0F * static_cast<float>(lane);
            dm.drawString({x, 2.0F}, "[<^>]", df::CENTER_JUSTIFIED, df::WHITE);
            dm.drawString({x, 3.0F}, "=====", df::CENTER_JUSTIFIED, df::WHITE);
        }
        for (int y = 0; y < VIEW_H; ++y) {
            dm.drawCh({18.0F, static_cast<float>(y)}, U'\u2502', df::BLUE);
            dm.drawCh({62.0F, static_cast<float>(y)}, U'\u2502', df::BLUE);
        }
        dm.drawString({2.0F, 5.0F}, "score 012345", df::LEFT_JUSTIFIED, df::YELLOW);
        dm.drawString({2.0F, 6.0F}, "combo 42", df::LEFT_JUSTIFIED, df::YELLOW);
        dm.drawString({2.0F, 7.0F}, "misses 3", df::LEFT_JUSTIFIED, df::RED);
        return 0;
    }
};

/// An arrow rising 0.6 rows a step up its lane, back to the bottom at the top.
class RisingArrow : public df::Object {
public:
    explicit RisingArrow(int lane, float row) : m_x(25.0F + 10.0F * static_cast<float>(lane)) {
        setType("RisingArrow");
        setSolidness(df::SPECTRAL);
        setPosition({m_x, row});
        setVelocity({0.0F, -SPEED});
        registerInterest(df::STEP_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT && getPosition().getY() < 1.0F) {
            setPosition({m_x, static_cast<float>(VIEW_H) - 1.0F});
        }
        return 0;
    }
    int draw() override {
        const df::Vector p = getPosition();
        df::DM().drawString({p.getX(), p.getY() - 1.0F}, " ^ ", df::CENTER_JUSTIFIED, df::GREEN);
        df::DM().drawString(p, "/|\\", df::CENTER_JUSTIFIED, df::GREEN);
        df::DM().drawString({p.getX(), p.getY() + 1.0F}, " | ", df::CENTER_JUSTIFIED, df::GREEN);
        return 0;
    }
    static constexpr float SPEED = 0.6F;

private:
    float m_x;
};

void makeRisingArrow(int lane, float row) { new RisingArrow(lane, row); }

/// The song screen (still part and eight rising arrows) paced on the real clock at the display's
/// rate, as a player sees it: its CPU share.
Paced pacedSong(int steps, const std::function<void()>& after_start_up) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        windowConfig(dir.path(), df::Configuration::ClockMode::REAL, Redraw::CHANGED));
    if (!engine.ok()) {
        return {};
    }
    after_start_up();
    new StillScreen;
    for (int i = 0; i < 8; ++i) {
        makeRisingArrow(i % 4, 4.0F + 2.5F * static_cast<float>(i));
    }
    return runPaced(steps);
}

/// The song screen stepped on the real clock at a render rate: frames, their CPU, the largest
/// jump of an arrow between frames, step pacing and key-to-photon latency.
struct SongRun {
    bool ok = false;
    bool counted = false;  ///< the GL counting library was there
    int steps = 0;
    double wall = 0.0;
    double cpu = 0.0;
    uint64_t frames = 0;
    double largest_jump_rows = 0.0;
    double p99_jump_rows = 0.0;
    double median_jump_rows = 0.0;
    double largest_drawn_jump_rows = 0.0;  ///< between the swaps' calls: where frames drew movers
    double p99_drawn_jump_rows = 0.0;
    double median_period_ms = 0.0;
    double p99_period_error_ms = 0.0;
    double drift_ms = 0.0;
    double photon_median_ms = 0.0;
    double photon_p99_ms = 0.0;
    [[nodiscard]] double fps() const { return wall > 0.0 ? static_cast<double>(frames) / wall : 0; }
    [[nodiscard]] double cpuPerFrame() const {
        return frames > 0 ? cpu / static_cast<double>(frames) : 0.0;
    }
};

using SwapTimesFn = uint64_t (*)(uint64_t, int64_t*, uint64_t);

SongRun songRun(int steps, int render_rate, Redraw redraw) {
    const dfbench::ScratchDir dir;
    df::Configuration config = windowConfig(dir.path(), df::Configuration::ClockMode::REAL, redraw);
    config.render_rate = render_rate;
    const dfbench::EngineSession engine(config);
    SongRun run;
    if (!engine.ok()) {
        return run;
    }
    new StillScreen;
    for (int i = 0; i < 8; ++i) {
        makeRisingArrow(i % 4, 4.0F + 2.5F * static_cast<float>(i));
    }
    new DrawClock;
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        df::GM().step();
    }
    drawTimes().clear();
    auto* swap_times = reinterpret_cast<SwapTimesFn>(dlsym(RTLD_DEFAULT, "dfGlSwapTimes"));
    auto* call_times = reinterpret_cast<SwapTimesFn>(dlsym(RTLD_DEFAULT, "dfGlSwapCallTimes"));
    const GlCounts before = glCounts();
    std::vector<int64_t> starts;
    starts.reserve(static_cast<std::size_t>(steps) + 1);
    const int64_t wall0 = dfbench::monotonicNanos();
    const int64_t cpu0 = dfbench::processCpuNanos();
    for (int i = 0; i < steps; ++i) {
        starts.push_back(steadyMicros());
        df::GM().step();
    }
    starts.push_back(steadyMicros());
    run.cpu = static_cast<double>(dfbench::processCpuNanos() - cpu0) / 1e9;
    run.wall = static_cast<double>(dfbench::monotonicNanos() - wall0) / 1e9;
    run.steps = steps;
    run.ok = true;
    const GlCounts after = glCounts();
    run.counted = after.available && swap_times != nullptr && call_times != nullptr;
    if (!run.counted) {
        return run;
    }
    run.frames = after.swaps - before.swaps;
    std::vector<int64_t> swaps(run.frames);
    swaps.resize(swap_times(before.swaps, swaps.data(), swaps.size()));
    for (int64_t& t : swaps) {
        t /= 1000;
    }
    const auto step_us = static_cast<double>(config.frame_time) * 1000.0;
    // Arrows move 0.6 rows a step, and a frame draws them where they are when it is shown: the
    // jump between two frames is 0.6 rows times the time between them, in steps.
    // The largest is one stall of the machine; the p99 and the median say what is typical. The
    // same between the swaps' calls says where the frames drew the arrows (each is drawn for the
    // moment it is expected on screen), without the driver's delays in finishing them.
    const auto jumpsOf = [&](const std::vector<int64_t>& times) {
        std::vector<double> jumps;
        for (std::size_t i = 1; i < times.size(); ++i) {
            jumps.push_back(RisingArrow::SPEED * static_cast<double>(times[i] - times[i - 1]) /
                            step_us);
        }
        return jumps;
    };
    const dfbench::Spread jumps = dfbench::spreadOf(jumpsOf(swaps));
    run.largest_jump_rows = jumps.max;
    run.p99_jump_rows = jumps.p99;
    run.median_jump_rows = jumps.median;
    std::vector<int64_t> calls(run.frames);
    calls.resize(call_times(before.swaps, calls.data(), calls.size()));
    for (int64_t& t : calls) {
        t /= 1000;
    }
    const dfbench::Spread drawn = dfbench::spreadOf(jumpsOf(calls));
    run.largest_drawn_jump_rows = drawn.max;
    run.p99_drawn_jump_rows = drawn.p99;
    std::vector<double> periods;
    std::vector<double> errors;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const auto period = static_cast<double>(starts[i] - starts[i - 1]) / 1000.0;
        periods.push_back(period);
        errors.push_back(std::abs(period - step_us / 1000.0));
    }
    run.median_period_ms = dfbench::spreadOf(periods).median;
    run.p99_period_error_ms = dfbench::spreadOf(errors).p99;
    run.drift_ms = (static_cast<double>(starts.back() - starts.front()) -
                    static_cast<double>(steps) * step_us) /
                   1000.0;
    // A key that arrives at any moment of a step is read by the next step, which draws its
    // effect; it is seen with the first frame shown after that draw.
    std::vector<double> latencies;
    const std::vector<int64_t>& draws = drawTimes();
    for (std::size_t i = 1; i + 1 < starts.size() && i < draws.size(); ++i) {
        const auto seen = std::upper_bound(swaps.begin(), swaps.end(), draws[i]);
        if (seen == swaps.end()) {
            break;
        }
        constexpr int ARRIVALS = 16;
        for (int a = 0; a < ARRIVALS; ++a) {
            const double arrival =
                static_cast<double>(starts[i - 1]) +
                static_cast<double>(starts[i] - starts[i - 1]) * (a + 0.5) / ARRIVALS;
            latencies.push_back((static_cast<double>(*seen) - arrival) / 1000.0);
        }
    }
    const dfbench::Spread photon = dfbench::spreadOf(latencies);
    run.photon_median_ms = photon.median;
    run.photon_p99_ms = photon.p99;
    return run;
}

/// The song screen at 60 frames a second, at one a step, and at one a step drawn whole (as the
/// window drew before frames between steps and redrawing only changes).
struct SongRuns {
    SongRun paced;
    SongRun stepped;
    SongRun stepped_whole;
};

void printSongRows(const RunCollector& runs, const SongRuns& songs,
                   const std::map<std::string, double>& floor) {
    const SongRun& paced = songs.paced;
    const SongRun& stepped = songs.stepped;
    using dfbench::formatRatio;
    using dfbench::formatSeconds;
    using dfbench::metText;
    using dfbench::printRow;
    if (!paced.ok || !stepped.ok) {
        printRow("smooth motion: song screen", "not measured: the engine did not open a window", "",
                 "", "", "-");
        return;
    }
    if (!paced.counted) {
        printRow("smooth motion: song screen", "not measured: GL counting library not preloaded",
                 "", "", "", "-");
        return;
    }
    std::array<char, 160> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f fps", paced.fps());
    std::array<char, 160> ref{};
    std::snprintf(ref.data(), ref.size(), "%.1f fps with render_rate = step", stepped.fps());
    printRow("smooth motion: frames a second, render_rate = 60", buf.data(), ref.data(), "",
             ">= 58", metText(paced.fps() >= 58.0));
    std::snprintf(buf.data(), buf.size(), "%.3f rows (p99 %.3f, median %.3f)",
                  paced.largest_jump_rows, paced.p99_jump_rows, paced.median_jump_rows);
    std::snprintf(ref.data(), ref.size(), "%.3f rows (p99 %.3f) with render_rate = step",
                  stepped.largest_jump_rows, stepped.p99_jump_rows);
    printRow("smooth motion: largest jump of an arrow between frames", buf.data(), ref.data(), "",
             "<= 0.35", metText(paced.largest_jump_rows <= 0.35));
    std::snprintf(buf.data(), buf.size(), "%.3f rows (p99 %.3f)", paced.largest_drawn_jump_rows,
                  paced.p99_drawn_jump_rows);
    std::snprintf(ref.data(), ref.size(), "%.3f rows (p99 %.3f) with render_rate = step",
                  stepped.largest_drawn_jump_rows, stepped.p99_drawn_jump_rows);
    printRow("smooth motion: largest jump of an arrow between frames as drawn (swap calls)",
             buf.data(), ref.data(), "", "<= 0.35", metText(paced.largest_drawn_jump_rows <= 0.35));
    const auto* base = runs.find("WindowFrame/0");
    if (base != nullptr) {
        const double cpu_base = RunCollector::cpuSeconds(*base);
        printRow("smooth motion: CPU per presented frame, song screen at 60 (vs clear-and-display)",
                 formatSeconds(paced.cpuPerFrame()),
                 withFloor(formatSeconds(cpu_base) + " CPU/frame", paced.cpuPerFrame(),
                           floorCpu(floor, "clear"), "a cleared frame"),
                 formatRatio(paced.cpuPerFrame() / cpu_base), "<= 2x",
                 metText(paced.cpuPerFrame() <= 2.0 * cpu_base));
    }
    const double share60 = paced.cpu / paced.wall;
    const double share30 = stepped.cpu / stepped.wall;
    if (songs.stepped_whole.ok) {
        const double share_whole = songs.stepped_whole.cpu / songs.stepped_whole.wall;
        printRow(
            "smooth motion: CPU of the song screen at 60 fps (vs one whole frame a step, as "
            "before)",
            percent(share60) + " CPU",
            percent(share_whole) + " CPU (render_rate = step, frame_redraw = full)",
            formatRatio(share60 / share_whole), "<= 1.5x", metText(share60 <= 1.5 * share_whole));
    }
    printRow("smooth motion: CPU of the song screen at 60 fps (vs one frame a step)",
             percent(share60) + " CPU", percent(share30) + " CPU (render_rate = step)",
             formatRatio(share60 / share30), "", "-");
    const auto pacing = [](const SongRun& r) {
        std::array<char, 160> text{};
        std::snprintf(text.data(), text.size(),
                      "%d steps: median %.3f ms, p99 error %.3f ms, drift %+.3f ms", r.steps,
                      r.median_period_ms, r.p99_period_error_ms, r.drift_ms);
        return std::string(text.data());
    };
    printRow("smooth motion: step pacing with frames between steps", pacing(paced),
             pacing(stepped) + " (one frame a step)", "", "no worse", "-");
    const auto photon = [](const SongRun& r) {
        std::array<char, 96> text{};
        std::snprintf(text.data(), text.size(), "median %.1f ms, p99 %.1f ms", r.photon_median_ms,
                      r.photon_p99_ms);
        return std::string(text.data());
    };
    printRow("smooth motion: key to the first frame showing it, render_rate = 60", photon(paced),
             photon(stepped) + " with render_rate = step", "", "", "-");
}

std::string percent(double share) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f %%", share * 100.0);
    return buf.data();
}

std::string perFrameCpu(const Paced& p) {
    return percent(p.share()) + " CPU, " + dfbench::formatSeconds(p.perFrame()) + "/frame";
}

/// The bare-SFML floor's CPU per frame: "clear" (a cleared frame shown) or "quads" (the 1,920
/// glyph quads of a full frame), or 0 when the floor program did not run.
double floorCpu(const std::map<std::string, double>& floor, const std::string& which) {
    const auto found = floor.find(which + "_cpu");
    return found != floor.end() ? found->second : 0.0;
}

/// A row's reference with the floor beside it: what SFML alone pays for the least such a frame
/// needs, and the row's figure as a ratio of it.
std::string withFloor(const std::string& reference, double cpu_per_frame, double floor_cpu,
                      const char* what) {
    if (floor_cpu <= 0.0) {
        return reference + "; bare SFML not measured";
    }
    return reference + "; bare SFML " + what + ": " + dfbench::formatSeconds(floor_cpu) +
           " CPU/frame, " + dfbench::formatRatio(cpu_per_frame / floor_cpu);
}

/// The full frame against bare SFML drawing the same 1,920 glyph quads in one draw a frame.
void printFloorRows(const RunCollector& runs, const std::map<std::string, double>& floor) {
    using dfbench::formatSeconds;
    const auto* frame = runs.find("WindowFrame/1");
    const auto* base = runs.find("WindowFrame/0");
    if (frame == nullptr || base == nullptr || !floor.contains("quads_cpu") ||
        !floor.contains("clear_cpu")) {
        dfbench::printRow("drawing, window 80x24 frame vs bare SFML quads",
                          "not measured: the floor program did not run", "", "", "<= 1.1x", "-");
        return;
    }
    const double cpu = RunCollector::cpuSeconds(*frame);
    const double quads = floor.at("quads_cpu");
    dfbench::printRow(
        "drawing, window 80x24 frame, every character changing: CPU per frame (vs bare SFML: the "
        "same 1,920 glyph quads from the font texture, one draw a frame)",
        formatSeconds(cpu) + " (" + formatSeconds(RunCollector::realSeconds(*frame)) + " wall)",
        formatSeconds(quads) + " (" + formatSeconds(floor.at("quads_wall")) + " wall)",
        dfbench::formatRatio(cpu / quads), "<= 1.1x", dfbench::metText(cpu <= 1.1 * quads));
    const double clear = floor.at("clear_cpu");
    const double cpu_base = RunCollector::cpuSeconds(*base);
    dfbench::printRow("drawing, window clear-and-display: CPU per frame (vs bare SFML clearing)",
                      formatSeconds(cpu_base), formatSeconds(clear),
                      dfbench::formatRatio(cpu_base / clear), "", "-");
}

void printRows(const RunCollector& runs, const Paced& empty, const Paced& full, const Paced& title,
               const Paced& title_music, const std::map<std::string, double>& floor) {
    using dfbench::formatRatio;
    using dfbench::formatSeconds;
    using dfbench::metText;
    using dfbench::printRow;

    const auto* base = runs.find("WindowFrame/0");
    const auto* frame = runs.find("WindowFrame/1");
    const auto* still = runs.find("WindowFrame/2");
    // CPU per frame of a run against the clear-and-display baseline, wall times beside.
    const double quads = floorCpu(floor, "quads");
    const double clear = floorCpu(floor, "clear");
    const auto cpuRow = [&](const char* row, const auto& run) {
        const double cpu = RunCollector::cpuSeconds(run);
        const double cpu_base = RunCollector::cpuSeconds(*base);
        printRow(
            row,
            formatSeconds(cpu) + " (" + formatSeconds(RunCollector::realSeconds(run)) + " wall)",
            withFloor(formatSeconds(cpu_base) + " (" +
                          formatSeconds(RunCollector::realSeconds(*base)) + " wall)",
                      cpu, quads, "the full frame's quads"),
            formatRatio(cpu / cpu_base), "<= 2x", metText(cpu <= 2.0 * cpu_base));
    };
    if (base != nullptr && frame != nullptr) {
        cpuRow("drawing, window 80x24 frame: CPU per frame (vs clear-and-display)", *frame);
        if (frame->counters.contains("draws/frame")) {
            const double draws = RunCollector::counter(*frame, "draws/frame");
            std::array<char, 64> buf{};
            std::snprintf(buf.data(), buf.size(), "%.2f draws, %.2f swaps", draws,
                          RunCollector::counter(*frame, "swaps/frame"));
            std::array<char, 64> ref{};
            std::snprintf(ref.data(), ref.size(), "%.2f draws",
                          RunCollector::counter(*base, "draws/frame"));
            printRow("drawing, window 80x24 frame: draw calls per frame", buf.data(), ref.data(),
                     "", "<= 1 per layer", metText(draws <= 1.0));
        } else {
            printRow("drawing, window 80x24 frame: draw calls per frame",
                     "not counted (GL counting library not preloaded)", "", "", "<= 1 per layer",
                     "-");
        }
    }
    if (base != nullptr && still != nullptr) {
        cpuRow(
            "drawing, window 80x24 frame standing still, one arrow moving (vs clear-and-display)",
            *still);
    }
    if (empty.ok && full.ok) {
        printRow("drawing, window 80x24 frame paced at 30 fps", perFrameCpu(full),
                 withFloor(perFrameCpu(empty), full.perFrame(), quads, "the full frame's quads"),
                 formatRatio(full.cpu / empty.cpu), "", "-");
    }
    if (empty.ok && title.ok) {
        printRow("static screens: title screen paced at 30 fps (vs clear-and-display)",
                 perFrameCpu(title),
                 withFloor(perFrameCpu(empty), title.perFrame(), clear, "a cleared frame"),
                 formatRatio(title.cpu / empty.cpu), "<= 1.2x",
                 metText(title.cpu <= 1.2 * empty.cpu));
    }
    if (empty.ok && title_music.ok) {
        printRow("static screens: title screen with its music streaming (null audio device)",
                 perFrameCpu(title_music),
                 withFloor(perFrameCpu(empty), title_music.perFrame(), clear, "a cleared frame"),
                 formatRatio(title_music.cpu / empty.cpu), "", "-");
    }
    const auto* phases = runs.find("TitlePhases");
    const auto* title_frame = runs.find("TitleFrame");
    if (phases != nullptr && title_frame != nullptr && base != nullptr) {
        const double rebuild = RunCollector::counter(*phases, "rebuild_cpu_us") * 1e-6;
        const double submit = RunCollector::counter(*phases, "submit_cpu_us") * 1e-6;
        const double show = RunCollector::counter(*phases, "show_cpu_us") * 1e-6;
        const double whole = rebuild + submit + show;
        printRow(
            "static screens: title frame unpaced (vs clear-and-display)",
            formatSeconds(RunCollector::cpuSeconds(*title_frame)) + " CPU/frame",
            withFloor(formatSeconds(RunCollector::cpuSeconds(*base)) + " CPU/frame",
                      RunCollector::cpuSeconds(*title_frame), clear, "a cleared frame"),
            formatRatio(RunCollector::cpuSeconds(*title_frame) / RunCollector::cpuSeconds(*base)),
            "", "-");
        // At 30 frames a second, a CPU cost per frame c takes 30 c of every second.
        const double fps = 1000.0 / 33.0;
        const double frame_cpu = title.ok ? title.perFrame() : whole;
        const std::string reference = formatSeconds(frame_cpu) +
                                      " CPU/frame on the paced title (rebuild " +
                                      formatSeconds(rebuild) + ", submit " + formatSeconds(submit) +
                                      ", show " + formatSeconds(show) + " unpaced)";
        printRow("static screens: skipping the rebuild of an unchanged frame would save",
                 formatSeconds(rebuild) + " CPU/frame = " + percent(rebuild * fps) +
                     " of a core at 30 fps",
                 reference, formatRatio(rebuild / frame_cpu), "", "-");
        printRow(
            "static screens: skipping the whole unchanged frame (not showing it) would save",
            formatSeconds(whole) + " CPU/frame = " + percent(whole * fps) + " of a core at 30 fps",
            reference, formatRatio(whole / frame_cpu), "", "-");
    }
}

/// Takes --paced_steps=N out of the arguments; 150 (five seconds) when absent.
int takePacedSteps(int& argc, char** argv) {
    int steps = 150;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr char FLAG[] = "--paced_steps=";
        if (std::strncmp(argv[i], FLAG, sizeof(FLAG) - 1) == 0) {
            steps = std::max(1, std::atoi(argv[i] + sizeof(FLAG) - 1));
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    return steps;
}

}  // namespace

int main(int argc, char** argv) {
    const int paced_steps = takePacedSteps(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "bench_window: no display (DISPLAY is not set); run it under "
                     "xvfb-run, as bench/run does\n");
        dfbench::printRow("drawing, window", "not measured: no display", "", "", "", "-");
        return 0;
    }
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    const Paced empty = pacedWindow(paced_steps, Scene::CLEAR_AND_DISPLAY);
    const Paced full = pacedWindow(paced_steps, Scene::FULL_FRAME);
    Paced title;
    Paced title_music;
#if DF_BENCH_HAS_GAME
    title = pacedTitle(paced_steps, "simulated");
    {
        // OpenAL Soft's null device plays in real time without a sound card.
        const dfbench::ScopedEnv null_audio("ALSOFT_DRIVERS", "null");
        title_music = pacedTitle(paced_steps, "device");
    }
#else
    dfbench::printRow("static screens", "not measured: the game library is not built", "", "", "",
                      "-");
#endif
    const std::map<std::string, double> floor =
        dfbench::runFloor({"quads", dfbench::fontPath(), std::to_string(FRAMES)});
    printRows(runs, empty, full, title, title_music, floor);
    printFloorRows(runs, floor);
    const int song_steps = std::max(150, paced_steps * 2);
    const SongRuns songs{
        songRun(song_steps, 60, Redraw::CHANGED),
        songRun(song_steps, df::Configuration::RENDER_RATE_STEP, Redraw::CHANGED),
        songRun(song_steps, df::Configuration::RENDER_RATE_STEP, Redraw::FULL),
    };
    printSongRows(runs, songs, floor);
    dfbench::printKeyStampRows(std::max(30, paced_steps / 2));
    const auto share = [](const Paced& p) { return p.ok ? p.share() : -1.0; };
#if DF_BENCH_HAS_GAME
    dfbench::printInputCpuRow(
        "input: CPU of the idle title screen, window read while the loop waits",
        [&](const std::function<void()>& after) {
            return share(pacedTitle(paced_steps, "simulated", after));
        });
#endif
    dfbench::printInputCpuRow(
        "input: CPU of the song screen (60 fps), window read while the loop waits",
        [&](const std::function<void()>& after) { return share(pacedSong(paced_steps, after)); });
    benchmark::Shutdown();
    return 0;
}
