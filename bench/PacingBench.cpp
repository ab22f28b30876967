// Pacing of the real clock, three ways in one run: the headless engine stepping on its real clock
// (it sleeps until absolute deadlines), the same engine stepped by a loop that sleeps for the rest
// of each frame, and, all the while, a second thread measuring how late clock_nanosleep wakes up
// from plain sleeps, so that each loop is set beside the overshoot of the same minutes. For the
// two loops: the total drift after all steps and the spread of |period - frame_time|.
//
// With --table it measures instead the steps' pacing while frames are shown between them: 150
// steps on the real clock for each render_rate (1 to 1000, 33 ms steps) and each frame_time (1 to
// 33 ms, the display's rate), headless and in a window (when there is a display), one row each:
// median period, p99 |period - frame_time|, drift after the 150 steps and frames shown. Its world
// is lighter: 40 movers over a full frame of characters that stays the same, and a blinking dot.
//
// Usage: bench_pacing [--steps=1000] [--frame_ms=33] [--sleep_ms=10] [--priority_steps=300] |
//        --table

#include "BenchSupport.h"
#include "df/EventStep.h"
#include "df/GameManager.h"
#include "df/WorldManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WORLD_MOVERS = 1000;
/// The table's world: about a song screen's worth of movers, so that a step's own work fits in
/// even a 1 ms step and what the rows show is the frames' effect on the steps.
constexpr int TABLE_MOVERS = 40;
constexpr int VIEW_W = 80;
constexpr int VIEW_H = 24;

struct Options {
    int steps = 1000;
    int frame_ms = 33;
    int sleep_ms = 10;
    int priority_steps = 300;  ///< steps of each run at either priority, idle and loaded
    bool table = false;
};

bool takeInt(const char* arg, const char* flag, int& value) {
    const std::size_t n = std::strlen(flag);
    if (std::strncmp(arg, flag, n) != 0) {
        return false;
    }
    value = std::max(1, std::atoi(arg + n));
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0) {
            o.table = true;
            continue;
        }
        if (!takeInt(argv[i], "--steps=", o.steps) &&
            !takeInt(argv[i], "--frame_ms=", o.frame_ms) &&
            !takeInt(argv[i], "--sleep_ms=", o.sleep_ms) &&
            !takeInt(argv[i], "--priority_steps=", o.priority_steps)) {
            std::fprintf(stderr,
                         "bench_pacing: unknown argument '%s'\nusage: bench_pacing [--steps=N] "
                         "[--frame_ms=M] [--sleep_ms=S] [--priority_steps=P] | --table\n",
                         argv[i]);
            return false;
        }
    }
    return true;
}

void sleepUntil(int64_t deadline_ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline_ns / 1000000000);
    ts.tv_nsec = static_cast<long>(deadline_ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

void sleepFor(int64_t ns) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    // An interrupted relative sleep would restart from the beginning; good enough for a
    // reference loop, which is what a naive game loop does too.
    clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
}

/// Notes the time at which every step begins (its step event).
class StepStamps final : public df::Object {
public:
    explicit StepStamps(std::vector<int64_t>& stamps) : m_stamps(stamps) {
        setSolidness(df::SPECTRAL);
        registerInterest(df::STEP_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT) {
            m_stamps.push_back(dfbench::monotonicNanos());
            return 1;
        }
        return 0;
    }

private:
    std::vector<int64_t>& m_stamps;
};

/// Work for each step, the same in both loops: a world of falling movers and a full frame.
bool populate(const std::filesystem::path& dir, dfbench::CrossingCounts& counts,
              int movers = WORLD_MOVERS) {
    dfbench::buildCrossingWorld(movers, counts);
    // The crossing world is wider than the view; the frame still covers the 80 × 24 view.
    df::WM().setView(df::Box(df::Vector(0, 0), VIEW_W, VIEW_H));
    // The table's frame stays the same, as a screen's does; a dot blinks so that every step has
    // something to show, in a frame of its own or in one between the steps.
    if (movers != WORLD_MOVERS) {
        dfbench::makeBlinker();
    }
    return dfbench::makeFullFrame(dir, VIEW_W, VIEW_H, movers == WORLD_MOVERS) != nullptr;
}

/// What a loop's step starts show.
struct LoopResult {
    bool ok = false;
    int64_t begin_ns = 0;      ///< first step start
    int64_t end_ns = 0;        ///< last step start
    double drift_ms = 0.0;     ///< last start − first start − steps × frame
    dfbench::Spread error_ms;  ///< of |period − frame_time|
    /// Of each start's lateness against first start + k × frame_time: for the engine, how late it
    /// woke after each deadline (the same measure as the raw overshoot); for the sleep-the-rest
    /// loop it only grows.
    dfbench::Spread late_ms;
    double mean_period_ms = 0.0;
    dfbench::Spread period_ms;  ///< of the periods themselves
};

LoopResult summarise(const std::vector<int64_t>& starts, int frame_ms) {
    LoopResult r;
    if (starts.size() < 2) {
        return r;
    }
    const auto frame_ns = static_cast<double>(frame_ms) * 1e6;
    std::vector<double> errors;
    std::vector<double> late;
    std::vector<double> each_period;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        each_period.push_back(static_cast<double>(starts[i] - starts[i - 1]) / 1e6);
        errors.push_back(std::fabs(static_cast<double>(starts[i] - starts[i - 1]) - frame_ns) /
                         1e6);
        late.push_back(
            (static_cast<double>(starts[i] - starts.front()) - static_cast<double>(i) * frame_ns) /
            1e6);
    }
    const auto periods = static_cast<double>(starts.size() - 1);
    const auto total = static_cast<double>(starts.back() - starts.front());
    r.drift_ms = (total - periods * frame_ns) / 1e6;
    r.mean_period_ms = total / periods / 1e6;
    r.error_ms = dfbench::spreadOf(errors);
    r.late_ms = dfbench::spreadOf(late);
    r.period_ms = dfbench::spreadOf(each_period);
    r.begin_ns = starts.front();
    r.end_ns = starts.back();
    r.ok = true;
    return r;
}

df::Configuration pacingConfig(const std::filesystem::path& dir, const Options& o,
                               df::Configuration::ClockMode clock) {
    df::Configuration c = dfbench::headlessConfig(dir);
    c.clock = clock;
    c.frame_time = o.frame_ms;
    return c;
}

// The engine's own pacing: sleep until anchor + k × frame_time.
LoopResult engineLoop(const Options& o) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        pacingConfig(dir.path(), o, df::Configuration::ClockMode::REAL));
    dfbench::CrossingCounts counts;
    if (!engine.ok() || !populate(dir.path(), counts)) {
        return {};
    }
    std::vector<int64_t> starts;
    starts.reserve(static_cast<std::size_t>(o.steps) + 1);
    new StepStamps(starts);
    for (int i = 0; i <= o.steps; ++i) {
        df::GM().step();
    }
    return summarise(starts, o.frame_ms);
}

// The engine's own loop (GameManager::run, which sets the loop's priority as configured) for
// `steps` steps; afterwards this thread's scheduling is put back to normal for the next run.
LoopResult runLoop(const Options& o, int steps, df::Configuration::LoopPriority priority) {
    const dfbench::ScratchDir dir;
    df::Configuration config = pacingConfig(dir.path(), o, df::Configuration::ClockMode::REAL);
    config.loop_priority = priority;
    config.max_steps = steps;
    const dfbench::EngineSession engine(config);
    dfbench::CrossingCounts counts;
    if (!engine.ok() || !populate(dir.path(), counts)) {
        return {};
    }
    std::vector<int64_t> starts;
    starts.reserve(static_cast<std::size_t>(steps) + 1);
    new StepStamps(starts);
    df::GM().run();
    sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 0);
    return summarise(starts, o.frame_ms);
}

/// Every core busy for the lifetime of this object: one spinning child process per core, at
/// the normal priority, as a build or another game would load the machine.
class FullLoad {
public:
    FullLoad() {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < std::max(1L, cores); ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile std::uint64_t spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (pid > 0) {
                m_children.push_back(pid);
            }
        }
    }
    ~FullLoad() {
        for (const pid_t pid : m_children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    FullLoad(const FullLoad&) = delete;
    FullLoad& operator=(const FullLoad&) = delete;
    FullLoad(FullLoad&&) = delete;
    FullLoad& operator=(FullLoad&&) = delete;

private:
    std::vector<pid_t> m_children;
};

// The naive loop: run the step (its clock virtual, so it never sleeps itself), then sleep for
// whatever is left of the frame.
LoopResult sleepTheRestLoop(const Options& o) {
    const dfbench::ScratchDir dir;
    const dfbench::EngineSession engine(
        pacingConfig(dir.path(), o, df::Configuration::ClockMode::VIRTUAL));
    dfbench::CrossingCounts counts;
    if (!engine.ok() || !populate(dir.path(), counts)) {
        return {};
    }
    std::vector<int64_t> starts;
    starts.reserve(static_cast<std::size_t>(o.steps) + 1);
    new StepStamps(starts);
    const int64_t frame_ns = static_cast<int64_t>(o.frame_ms) * 1000000;
    for (int i = 0; i <= o.steps; ++i) {
        const int64_t start = dfbench::monotonicNanos();
        df::GM().step();
        const int64_t elapsed = dfbench::monotonicNanos() - start;
        if (elapsed < frame_ns) {
            sleepFor(frame_ns - elapsed);
        }
    }
    return summarise(starts, o.frame_ms);
}

/// How late clock_nanosleep wakes up after absolute deadlines, measured on a thread of its own
/// from construction to stop().
class OvershootSampler {
public:
    explicit OvershootSampler(int sleep_ms)
        : m_thread([this, sleep_ns = static_cast<int64_t>(sleep_ms) * 1000000] {
              while (!m_stop.load()) {
                  const int64_t deadline = dfbench::monotonicNanos() + sleep_ns;
                  sleepUntil(deadline);
                  const int64_t woke = dfbench::monotonicNanos();
                  m_samples.push_back({woke, static_cast<double>(woke - deadline) / 1e6});
              }
          }) {}
    ~OvershootSampler() { stop(); }
    OvershootSampler(const OvershootSampler&) = delete;
    OvershootSampler& operator=(const OvershootSampler&) = delete;
    OvershootSampler(OvershootSampler&&) = delete;
    OvershootSampler& operator=(OvershootSampler&&) = delete;

    /// Ends the sampling; the samples may be read from then on.
    void stop() {
        m_stop.store(true);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    /// The overshoots of the sleeps that ended between begin and end (CLOCK_MONOTONIC ns), in ms.
    [[nodiscard]] dfbench::Spread between(int64_t begin, int64_t end) const {
        std::vector<double> late_ms;
        for (const Sample& s : m_samples) {
            if (s.woke >= begin && s.woke <= end) {
                late_ms.push_back(s.late_ms);
            }
        }
        return dfbench::spreadOf(late_ms);
    }
    /// How many sleeps ended between begin and end.
    [[nodiscard]] std::size_t countBetween(int64_t begin, int64_t end) const {
        return static_cast<std::size_t>(
            std::count_if(m_samples.begin(), m_samples.end(),
                          [&](const Sample& s) { return s.woke >= begin && s.woke <= end; }));
    }

private:
    struct Sample {
        int64_t woke;
        double late_ms;
    };
    std::atomic<bool> m_stop{false};
    std::vector<Sample> m_samples;  ///< written by the thread only, read after stop()
    std::thread m_thread;           ///< last: starts once the members it uses exist
};

std::string ms(double v) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%+.3f ms", v);
    return buf.data();
}

std::string spreadText(const dfbench::Spread& s) {
    std::array<char, 96> buf{};
    std::snprintf(buf.data(), buf.size(), "median %.3f ms, p99 %.3f ms, max %.3f ms", s.median,
                  s.p99, s.max);
    return buf.data();
}

/// The frames the window's pacer reports on its shut-down line ("DISPLAY: frames: N shown ...,
/// M not shown ..."), as "N shown, M left out"; empty without the line.
std::string framesOf(const std::filesystem::path& log) {
    std::FILE* p_file = std::fopen(log.string().c_str(), "r");
    if (p_file == nullptr) {
        return {};
    }
    std::string found;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), p_file) != nullptr) {
        const char* p_at = std::strstr(line.data(), "DISPLAY: frames: ");
        unsigned long long shown = 0;
        unsigned long long left_out = 0;
        if (p_at != nullptr &&
            std::sscanf(p_at, "DISPLAY: frames: %llu shown at %*[^,], %llu not shown", &shown,
                        &left_out) == 2) {
            found = std::to_string(shown) + " shown, " + std::to_string(left_out) + " left out";
        }
    }
    std::fclose(p_file);
    return found;
}

/// One row of the table: 150 real-clock steps of the headless or windowed engine at render_rate
/// (Configuration::RENDER_RATE_DISPLAY for the display's) and frame_ms.
void tableRow(bool window, int render_rate, int frame_ms) {
    constexpr int STEPS = 150;
    std::string rate = std::to_string(render_rate);
    if (render_rate == df::Configuration::RENDER_RATE_STEP) {
        rate = "step";
    }
    const std::string name = std::string(window ? "window" : "headless") + ", render_rate " + rate +
                             ", frame_time " + std::to_string(frame_ms);
    const dfbench::ScratchDir dir;
    df::Configuration c = dfbench::headlessConfig(dir.path());
    c.clock = df::Configuration::ClockMode::REAL;
    c.frame_time = frame_ms;
    c.render_rate = render_rate;
    if (window) {
        c.display = df::Configuration::Display::WINDOW;
    }
    LoopResult r;
    {
        const dfbench::EngineSession engine(c);
        dfbench::CrossingCounts counts;
        if (!engine.ok() || !populate(dir.path(), counts, TABLE_MOVERS)) {
            dfbench::printRow("pacing table: " + name, "not measured", "", "", "", "-");
            return;
        }
        std::vector<int64_t> starts;
        new StepStamps(starts);
        for (int i = 0; i <= STEPS; ++i) {
            df::GM().step();
        }
        r = summarise(starts, frame_ms);
    }
    const double allowed = std::max(0.01 * STEPS * frame_ms, static_cast<double>(frame_ms));
    std::array<char, 160> figure{};
    std::snprintf(figure.data(), figure.size(),
                  "median period %.3f ms, p99 error %.3f ms, drift %+.3f ms", r.period_ms.median,
                  r.error_ms.p99, r.drift_ms);
    const std::string frames =
        window ? framesOf(dir.path() / "bench.log") : "no frames between steps";
    std::array<char, 48> goal{};
    std::snprintf(goal.data(), goal.size(), "|drift| <= %.1f ms", allowed);
    dfbench::printRow("pacing table: " + name, figure.data(), frames, "", goal.data(),
                      dfbench::metText(r.ok && std::fabs(r.drift_ms) <= allowed));
}

/// Every row of the table; the window rows only where a display can be opened.
void table() {
    const int rates[] = {1, 2, 5, 10, 30, 60, 144, 1000};
    const int frame_times[] = {1, 2, 5, 33};
    const bool has_display = std::getenv("DISPLAY") != nullptr;
    for (const bool window : {false, true}) {
        if (window && !has_display) {
            std::printf("bench_pacing: no DISPLAY: the window rows are not measured\n");
            break;
        }
        for (const int rate : rates) {
            tableRow(window, rate, 33);
        }
        tableRow(window, df::Configuration::RENDER_RATE_STEP, 33);
        for (const int ms : frame_times) {
            tableRow(window, df::Configuration::RENDER_RATE_DISPLAY, ms);
        }
    }
}

/// The engine's loop at normal and at raised priority, on an idle machine and with every core
/// busy, each beside the raw overshoot of a normal-priority thread sleeping meanwhile.
template <typename ErrorText, typename OvershootText>
void priorityRows(const Options& o, ErrorText errorText, OvershootText overshootText) {
    using P = df::Configuration::LoopPriority;
    struct Case {
        const char* name;
        bool loaded;
        P priority;
    };
    constexpr std::array<Case, 4> CASES{{{"idle, normal priority", false, P::NORMAL},
                                         {"idle, raised priority", false, P::RAISED},
                                         {"every core busy, normal priority", true, P::NORMAL},
                                         {"every core busy, raised priority", true, P::RAISED}}};
    std::array<LoopResult, 4> results{};
    std::array<dfbench::Spread, 4> raw{};
    for (std::size_t i = 0; i < CASES.size(); ++i) {
        std::optional<FullLoad> load;
        if (CASES[i].loaded) {
            load.emplace();
        }
        OvershootSampler sampler(o.sleep_ms);
        results[i] = runLoop(o, o.priority_steps, CASES[i].priority);
        sampler.stop();
        raw[i] = sampler.between(results[i].begin_ns, results[i].end_ns);
        std::printf("%s: |period - frame| %s; overshoot meanwhile %s\n", CASES[i].name,
                    spreadText(results[i].error_ms).c_str(), spreadText(raw[i]).c_str());
    }
    const std::string steps = std::to_string(o.priority_steps);
    for (std::size_t i = 0; i < CASES.size(); ++i) {
        if (!results[i].ok) {
            dfbench::printRow(std::string("pacing, ") + CASES[i].name, "not measured", "", "", "",
                              "-");
            continue;
        }
        // Against the overshoot of a normal-priority sleeper under the same load: what the loop
        // would see without any help. The raised loop under load is judged against the sleeper
        // of the normal-priority run under load, which no real-time thread of ours competed with.
        const bool judged = CASES[i].priority == P::RAISED && CASES[i].loaded;
        const dfbench::Spread& reference = judged ? raw[i - 1] : raw[i];
        std::string reference_text = overshootText(reference);
        if (judged) {
            std::array<char, 112> buf{};
            std::snprintf(buf.data(), buf.size(),
                          "overshoot in the normal-priority run: p99 %.3f ms (median %.3f ms)",
                          reference.p99, reference.median);
            reference_text = buf.data();
        }
        dfbench::printRow(
            std::string("pacing, ") + CASES[i].name + ", " + steps +
                " steps: |period - frame_time| (vs raw overshoot " +
                (judged ? "of the normal-priority run under load)" : "meanwhile)"),
            errorText(results[i]), reference_text,
            reference.p99 > 0.0 ? dfbench::formatRatio(results[i].error_ms.p99 / reference.p99)
                                : "",
            judged ? "p99 <= 1x overshoot p99" : "",
            judged ? dfbench::metText(results[i].error_ms.p99 <= reference.p99) : "-");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        return 2;
    }
    if (o.table) {
        table();
        return 0;
    }
    std::printf(
        "bench_pacing: %d steps of %d ms (engine, then sleep-the-rest), with %d ms "
        "sleeps on a second thread throughout\n",
        o.steps, o.frame_ms, o.sleep_ms);
    std::fflush(stdout);
    OvershootSampler sampler(o.sleep_ms);
    const LoopResult engine = engineLoop(o);
    const LoopResult naive = sleepTheRestLoop(o);
    sampler.stop();
    if (!engine.ok || !naive.ok) {
        std::fprintf(stderr, "bench_pacing: the engine did not start\n");
        return 1;
    }
    const dfbench::Spread raw_engine = sampler.between(engine.begin_ns, engine.end_ns);
    const dfbench::Spread raw_naive = sampler.between(naive.begin_ns, naive.end_ns);
    std::printf("engine (absolute deadlines): drift %s, mean period %.4f ms, |period - frame| %s\n",
                ms(engine.drift_ms).c_str(), engine.mean_period_ms,
                spreadText(engine.error_ms).c_str());
    std::printf("  lateness after each deadline: %s\n", spreadText(engine.late_ms).c_str());
    std::printf("  clock_nanosleep overshoot meanwhile (%zu sleeps): %s\n",
                sampler.countBetween(engine.begin_ns, engine.end_ns),
                spreadText(raw_engine).c_str());
    std::printf("sleep the rest of the frame: drift %s, mean period %.4f ms, |period - frame| %s\n",
                ms(naive.drift_ms).c_str(), naive.mean_period_ms,
                spreadText(naive.error_ms).c_str());
    std::printf("  clock_nanosleep overshoot meanwhile (%zu sleeps): %s\n",
                sampler.countBetween(naive.begin_ns, naive.end_ns), spreadText(raw_naive).c_str());

    const std::string steps = std::to_string(o.steps);
    dfbench::printRow("pacing: drift after " + steps + " real-clock steps (vs sleep-the-rest loop)",
                      ms(engine.drift_ms), ms(naive.drift_ms), "", "<= 1 ms",
                      dfbench::metText(std::fabs(engine.drift_ms) <= 1.0));
    const auto errorText = [](const LoopResult& r) {
        std::array<char, 64> buf{};
        std::snprintf(buf.data(), buf.size(), "median %.3f ms, p99 %.3f ms", r.error_ms.median,
                      r.error_ms.p99);
        return std::string(buf.data());
    };
    const auto overshootText = [](const dfbench::Spread& raw) {
        std::array<char, 96> buf{};
        std::snprintf(buf.data(), buf.size(), "overshoot meanwhile: p99 %.3f ms (median %.3f ms)",
                      raw.p99, raw.median);
        return std::string(buf.data());
    };
    dfbench::printRow(
        "pacing: |period - frame_time| (vs raw clock_nanosleep overshoot)", errorText(engine),
        overshootText(raw_engine),
        raw_engine.p99 > 0.0 ? dfbench::formatRatio(engine.error_ms.p99 / raw_engine.p99) : "",
        "p99 <= 1.5x overshoot p99", dfbench::metText(engine.error_ms.p99 <= 1.5 * raw_engine.p99));
    // A wake-up that comes late lengthens one period and shortens the next, so it counts twice in
    // |period - frame_time|; the lateness itself is what compares with the raw overshoot.
    std::array<char, 64> late{};
    std::snprintf(late.data(), late.size(), "median %.3f ms, p99 %.3f ms", engine.late_ms.median,
                  engine.late_ms.p99);
    dfbench::printRow(
        "pacing: engine's lateness after each deadline (vs raw clock_nanosleep overshoot)",
        late.data(), overshootText(raw_engine),
        raw_engine.p99 > 0.0 ? dfbench::formatRatio(engine.late_ms.p99 / raw_engine.p99) : "", "",
        "-");
    dfbench::printRow(
        "pacing: sleep-the-rest loop |period - frame_time| (contrast)", errorText(naive),
        overshootText(raw_naive),
        raw_naive.p99 > 0.0 ? dfbench::formatRatio(naive.error_ms.p99 / raw_naive.p99) : "", "",
        "-");
    priorityRows(o, errorText, overshootText);
    return 0;
}
