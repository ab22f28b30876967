// The real window (under Xvfb on the build machines): CPU and draw calls per frame for a full
// 80 × 24 frame and for the game's title screen, each beside an engine that only clears and shows
// the window, all in this one process. Draw calls and swaps are counted when the GL counting
// library (bench/GlCount.cpp) is preloaded. Prints the console report, then the summary rows.

#include "BenchSupport.h"
#include "RunCollector.h"
#include "df/DisplayManager.h"
#include "df/GameManager.h"
#include "df/WorldManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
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

df::Configuration windowConfig(const std::filesystem::path& dir,
                               df::Configuration::ClockMode clock) {
    df::Configuration c = dfbench::headlessConfig(dir);
    c.display = df::Configuration::Display::WINDOW;
    c.clock = clock;
    return c;
}

std::filesystem::path gameDir() {
    const char* dir = std::getenv("ARROWBEAT_GAME_DIR");
    return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                          : std::filesystem::path(DF_BENCH_GAME_DIR);
}

/// Fills the world of a window benchmark: a blinking dot, so that the frame is cleared and shown
/// with almost nothing drawn (the baseline), or the full 80 × 24 sprite. False when the sprite
/// did not load.
bool populateWindow(const std::filesystem::path& dir, bool full_frame) {
    if (!full_frame) {
        dfbench::makeBlinker();
        return true;
    }
    return dfbench::makeFullFrame(dir, VIEW_W, VIEW_H) != nullptr;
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

// The engine in a window with only a blinking dot in the world (state.range(0) == 0: the frame is
// cleared and shown, and almost nothing drawn), or with a full 80 × 24 sprite (1). Stepped on the
// virtual clock, so frames follow each other without pacing.
void WindowFrame(benchmark::State& state) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        windowConfig(dir.path(), df::Configuration::ClockMode::VIRTUAL));
    if (!engine.ok()) {
        state.SkipWithError("the engine did not open a window");
        return;
    }
    if (!populateWindow(dir.path(), state.range(0) != 0)) {
        state.SkipWithError("the full-frame sprite did not load");
        return;
    }
    stepFrames(state);
}
BENCHMARK(WindowFrame)
    ->Arg(0)
    ->Arg(1)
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

/// The blinking dot or the full frame (see populateWindow) in a window on the real clock.
Paced pacedWindow(int steps, bool full_frame) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        windowConfig(dir.path(), df::Configuration::ClockMode::REAL));
    if (!engine.ok() || !populateWindow(dir.path(), full_frame)) {
        return {};
    }
    return runPaced(steps);
}

#if DF_BENCH_HAS_GAME
Paced pacedTitle(int steps, const char* audio) {
    const GameSession game("real", audio);
    return game.ok() ? runPaced(steps) : Paced{};
}
#endif

std::string percent(double share) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f %%", share * 100.0);
    return buf.data();
}

std::string perFrameCpu(const Paced& p) {
    return percent(p.share()) + " CPU, " + dfbench::formatSeconds(p.perFrame()) + "/frame";
}

void printRows(const RunCollector& runs, const Paced& empty, const Paced& full, const Paced& title,
               const Paced& title_music) {
    using dfbench::formatRatio;
    using dfbench::formatSeconds;
    using dfbench::metText;
    using dfbench::printRow;

    const auto* base = runs.find("WindowFrame/0");
    const auto* frame = runs.find("WindowFrame/1");
    if (base != nullptr && frame != nullptr) {
        const double cpu = RunCollector::cpuSeconds(*frame);
        const double cpu_base = RunCollector::cpuSeconds(*base);
        printRow(
            "drawing, window 80x24 frame: CPU per frame (vs clear-and-display)",
            formatSeconds(cpu) + " (" + formatSeconds(RunCollector::realSeconds(*frame)) + " wall)",
            formatSeconds(cpu_base) + " (" + formatSeconds(RunCollector::realSeconds(*base)) +
                " wall)",
            formatRatio(cpu / cpu_base), "<= 2x", metText(cpu <= 2.0 * cpu_base));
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
    if (empty.ok && full.ok) {
        printRow("drawing, window 80x24 frame paced at 30 fps", perFrameCpu(full),
                 perFrameCpu(empty), formatRatio(full.cpu / empty.cpu), "", "-");
    }
    if (empty.ok && title.ok) {
        printRow("static screens: title screen paced at 30 fps (vs clear-and-display)",
                 perFrameCpu(title), perFrameCpu(empty), formatRatio(title.cpu / empty.cpu),
                 "<= 1.2x", metText(title.cpu <= 1.2 * empty.cpu));
    }
    if (empty.ok && title_music.ok) {
        printRow("static screens: title screen with its music streaming (null audio device)",
                 perFrameCpu(title_music), perFrameCpu(empty),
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
            formatSeconds(RunCollector::cpuSeconds(*base)) + " CPU/frame",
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
    const Paced empty = pacedWindow(paced_steps, false);
    const Paced full = pacedWindow(paced_steps, true);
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
    printRows(runs, empty, full, title, title_music);
    benchmark::Shutdown();
    return 0;
}
