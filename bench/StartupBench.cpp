// Start-up and memory of the staged game, run as a player runs it: the binary from its run folder,
// in a window (under Xvfb on the build machines), music on OpenAL Soft's null device.
//
// Start-up: from just before exec to the first drawn frame reaching the screen, as stamped by the
// GL counting library (bench/GlCount.cpp) preloaded into the game. Memory: the peak resident set
// (the kernel's maxrss for the child) of a run that loads all four songs at start-up, streams the
// title music, then picks song 1 with xdotool and streams it; beside the same binary run headless
// with simulated audio, which has no GL or audio stack.
//
// Usage: bench_startup [--runs=10] [--memory_seconds=10] [--game_dir=DIR] [--glcount=LIB]

#include "BenchSupport.h"
#include "Floor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Options {
    int runs = 10;
    int memory_seconds = 10;
    std::string game_dir = DF_BENCH_GAME_DIR;
    std::string glcount = DF_BENCH_GLCOUNT;
};

bool takeText(const char* arg, const char* flag, std::string& value) {
    const std::size_t n = std::strlen(flag);
    if (std::strncmp(arg, flag, n) != 0) {
        return false;
    }
    value = arg + n;
    return true;
}

bool takeInt(const char* arg, const char* flag, int& value) {
    std::string text;
    if (!takeText(arg, flag, text)) {
        return false;
    }
    value = std::max(1, std::atoi(text.c_str()));
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    if (const char* dir = std::getenv("ARROWBEAT_GAME_DIR"); dir != nullptr && *dir != '\0') {
        o.game_dir = dir;
    }
    for (int i = 1; i < argc; ++i) {
        if (!takeInt(argv[i], "--runs=", o.runs) &&
            !takeInt(argv[i], "--memory_seconds=", o.memory_seconds) &&
            !takeText(argv[i], "--game_dir=", o.game_dir) &&
            !takeText(argv[i], "--glcount=", o.glcount)) {
            std::fprintf(stderr,
                         "bench_startup: unknown argument '%s'\nusage: bench_startup [--runs=N] "
                         "[--memory_seconds=S] [--game_dir=DIR] [--glcount=LIB]\n",
                         argv[i]);
            return false;
        }
    }
    return true;
}

constexpr useconds_t SAMPLE_US = 10000;

/// The largest values seen in /proc/<pid>/status, in kB.
struct MemorySamples {
    int64_t anon_kb = 0;   ///< RssAnon: the process's own pages (heap, stacks, JIT code)
    int64_t file_kb = 0;   ///< RssFile: mapped files, shared libraries' code above all
    int64_t shmem_kb = 0;  ///< RssShmem: shared memory (the X image of the window)
};

void sampleMemory(pid_t pid, MemorySamples& m) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        int64_t kb = 0;
        if (key == "RssAnon:" && in >> kb) {
            m.anon_kb = std::max(m.anon_kb, kb);
        } else if (key == "RssFile:" && in >> kb) {
            m.file_kb = std::max(m.file_kb, kb);
        } else if (key == "RssShmem:" && in >> kb) {
            m.shmem_kb = std::max(m.shmem_kb, kb);
        }
        in.ignore(1 << 12, '\n');
    }
}

/// One finished run of the game.
struct GameRun {
    bool ok = false;
    int exit_code = -1;
    int64_t exec_ns = 0;              ///< CLOCK_MONOTONIC just before fork and exec
    int64_t first_swap_ns = 0;        ///< 0 when not stamped
    int64_t first_drawn_swap_ns = 0;  ///< 0 when not stamped
    int64_t max_rss_kb = 0;
    MemorySamples memory;
    std::string log;
};

/// The lines "<what> <ns>" written by the counting library.
int64_t stampOf(const std::filesystem::path& stamps, const std::string& what) {
    std::ifstream in(stamps);
    std::string name;
    int64_t ns = 0;
    while (in >> name >> ns) {
        if (name == what) {
            return ns;
        }
    }
    return 0;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs a program to completion and returns its exit code, or -1.
int runTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Key presses sent to the game's window while it runs: (seconds after exec, xdotool key name).
struct KeyAt {
    double seconds;
    const char* key;
};

/// Waits for a started child to exit, sending the keys when they are due and, when asked,
/// sampling how its resident memory splits between its own (anonymous) pages and mapped files.
void watch(pid_t pid, const std::vector<KeyAt>& keys, bool sample_memory, GameRun& run) {
    std::size_t next_key = 0;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        const int64_t now = dfbench::monotonicNanos();
        if (next_key < keys.size() &&
            now >= run.exec_ns + static_cast<int64_t>(keys[next_key].seconds * 1e9)) {
            if (runTool({"xdotool", "key", keys[next_key].key}) != 0) {
                std::fprintf(stderr, "bench_startup: xdotool key %s failed\n", keys[next_key].key);
            }
            ++next_key;
        }
        if (sample_memory) {
            sampleMemory(pid, run.memory);
        }
        usleep(SAMPLE_US);
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.max_rss_kb = usage.ru_maxrss;
}

/// What a child is started with: its command, the variables set for it and its folder.
struct Launch {
    std::vector<std::string> command;
    std::vector<std::pair<std::string, std::string>> env;
    std::string folder;  ///< empty: this one
};

/// Starts the child, stamping run.exec_ns just before, and waits for it as watch() does.
void launchAndWatch(Launch launch, const std::vector<KeyAt>& keys, bool sample_memory,
                    GameRun& run) {
    run.exec_ns = dfbench::monotonicNanos();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_startup: fork");
        return;
    }
    if (pid == 0) {
        // The child: only async-signal-safe work would be strictly proper here, but the parent
        // is single-threaded, so setenv and chdir are safe.
        for (const auto& [name, value] : launch.env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (std::string& a : launch.command) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    watch(pid, keys, sample_memory, run);
}

/// Runs the staged game once with the given configuration text; the counting library is
/// preloaded when window is true. With sample_memory, /proc is read every few milliseconds.
GameRun runGame(const Options& o, const std::string& config, bool window,
                const std::vector<KeyAt>& keys, bool sample_memory) {
    const dfbench::ScratchDir dir;
    GameRun run;
    const std::filesystem::path config_path = dir.path() / "df-config.txt";
    const std::filesystem::path log_path = dir.path() / "game.log";
    const std::filesystem::path stamps = dir.path() / "stamps";
    if (!dfbench::writeText(config_path, config)) {
        return run;
    }
    Launch launch{{"./arrowbeat"},
                  {{"DF_CONFIG", config_path.string()},
                   {"DF_LOG", log_path.string()},
                   {"ALSOFT_DRIVERS", "null"}},
                  o.game_dir};
    if (window) {
        launch.env.emplace_back("LD_PRELOAD", o.glcount);
        launch.env.emplace_back("DF_GLCOUNT_STAMPS", stamps.string());
    }
    launchAndWatch(std::move(launch), keys, sample_memory, run);
    run.first_swap_ns = stampOf(stamps, "first_swap");
    run.first_drawn_swap_ns = stampOf(stamps, "first_drawn_swap");
    run.log = readAll(log_path);
    run.ok = run.exit_code == 0;
    if (!run.ok) {
        std::fprintf(stderr, "bench_startup: the game exited with %d; its log:\n%s\n",
                     run.exit_code, run.log.c_str());
    }
    return run;
}

/// Runs the bare-SFML floor program once, with the counting library preloaded, the same way.
GameRun runFloorProgram(const Options& o, const std::vector<std::string>& floor_args,
                        bool sample_memory) {
    const dfbench::ScratchDir dir;
    GameRun run;
    const std::filesystem::path stamps = dir.path() / "stamps";
    Launch launch{{dfbench::floorProgram()},
                  {{"ALSOFT_DRIVERS", "null"},
                   {"LD_PRELOAD", o.glcount},
                   {"DF_GLCOUNT_STAMPS", stamps.string()}},
                  {}};
    launch.command.insert(launch.command.end(), floor_args.begin(), floor_args.end());
    launchAndWatch(std::move(launch), {}, sample_memory, run);
    run.first_swap_ns = stampOf(stamps, "first_swap");
    run.ok = run.exit_code == 0;
    if (!run.ok) {
        std::fprintf(stderr, "bench_startup: the floor program exited with %d\n", run.exit_code);
    }
    return run;
}

std::string msText(double ms) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f ms", ms);
    return buf.data();
}

std::string mbText(int64_t kb) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f MB", static_cast<double>(kb) / 1024.0);
    return buf.data();
}

void startUpRows(const Options& o) {
    // A few steps are enough: the first drawn frame is shown at the start of the second step.
    const std::string config = "random_seed = 1\nmax_steps = 10\n";
    std::vector<double> drawn_ms;
    std::vector<double> first_swap_ms;
    std::vector<double> floor_ms;
    // The game and the floor take turns, so that load from elsewhere falls on both alike.
    for (int i = 0; i < o.runs; ++i) {
        const GameRun run = runGame(o, config, true, {}, false);
        if (run.ok && run.first_drawn_swap_ns != 0) {
            drawn_ms.push_back(static_cast<double>(run.first_drawn_swap_ns - run.exec_ns) / 1e6);
            first_swap_ms.push_back(static_cast<double>(run.first_swap_ns - run.exec_ns) / 1e6);
        }
        const GameRun floor = runFloorProgram(o, {"first-frame"}, false);
        if (floor.ok && floor.first_swap_ns != 0) {
            floor_ms.push_back(static_cast<double>(floor.first_swap_ns - floor.exec_ns) / 1e6);
        }
    }
    if (drawn_ms.empty()) {
        dfbench::printRow("start-up", "not measured: no run showed a drawn frame", "", "",
                          "<= 1.15x the bare window", "-");
        return;
    }
    const dfbench::Spread drawn = dfbench::spreadOf(drawn_ms);
    const dfbench::Spread first = dfbench::spreadOf(first_swap_ms);
    std::printf(
        "start-up over %zu runs: first drawn frame median %.1f ms, max %.1f ms; first "
        "swap median %.1f ms\n",
        drawn_ms.size(), drawn.median, drawn.max, first.median);
    const std::string row = "start-up: exec to first drawn frame shown, median of " +
                            std::to_string(drawn_ms.size()) +
                            " runs (vs bare SFML: the same window, one cleared frame shown)";
    const std::string figure = msText(drawn.median) + " (max " + msText(drawn.max) +
                               "; first, blank swap " + msText(first.median) + ")";
    if (floor_ms.empty()) {
        dfbench::printRow(row, figure, "not measured: the floor program did not run", "",
                          "<= 1.15x", "-");
        return;
    }
    const dfbench::Spread bare = dfbench::spreadOf(floor_ms);
    std::printf("floor start-up over %zu runs: median %.1f ms, max %.1f ms\n", floor_ms.size(),
                bare.median, bare.max);
    dfbench::printRow(row, figure, msText(bare.median) + " (max " + msText(bare.max) + ")",
                      dfbench::formatRatio(drawn.median / bare.median), "<= 1.15x",
                      dfbench::metText(drawn.median <= 1.15 * bare.median));
}

void memoryRows(const Options& o) {
    const int steps = o.memory_seconds * 30;
    const std::string window_config =
        "random_seed = 1\nmax_steps = " + std::to_string(steps) + "\n";
    // P opens the song select screen; 1 starts the first song, whose music then streams too.
    const GameRun window = runGame(o, window_config, true, {{1.5, "p"}, {2.5, "1"}}, true);
    const std::string headless_config =
        "random_seed = 1\ndisplay = headless\nclock = virtual\n"
        "audio = simulated\nmax_steps = " +
        std::to_string(steps) + "\n";
    const GameRun headless = runGame(o, headless_config, false, {}, true);
    // The floor: the same window, cleared at 30 frames a second, and one song streamed on the
    // same device for as long as the game runs.
    const std::string wav = (std::filesystem::path(o.game_dir) / "sounds" / "tetris.wav").string();
    const GameRun bare =
        runFloorProgram(o, {"memory", wav, std::to_string(o.memory_seconds)}, true);
    if (!window.ok) {
        dfbench::printRow("memory", "not measured: the game did not run", "", "",
                          "own pages <= bare + 5 MB", "-");
        return;
    }
    const bool song_ran = window.log.find("ARROW SPAWNED") != std::string::npos;
    const bool fell_back = window.log.find("AUDIO:") != std::string::npos;
    std::printf("memory run: song started: %s; audio device: %s\n", song_ran ? "yes" : "no",
                fell_back ? "fell back to simulated" : "null device");
    std::string figure = mbText(window.max_rss_kb) + " (own pages " +
                         mbText(window.memory.anon_kb) + ", mapped files " +
                         mbText(window.memory.file_kb) + ", shared " +
                         mbText(window.memory.shmem_kb) + ")";
    if (!song_ran) {
        figure += "; song 1 did not start: keys not delivered?";
    }
    if (bare.ok) {
        const std::string reference = mbText(bare.max_rss_kb) + " (own pages " +
                                      mbText(bare.memory.anon_kb) + ", mapped files " +
                                      mbText(bare.memory.file_kb) + ", shared " +
                                      mbText(bare.memory.shmem_kb) + ")";
        dfbench::printRow(
            "memory: peak RSS in a window with audio, 4 songs loaded, title and song 1 streamed "
            "(vs bare SFML: the same window and one WAV streamed on the same device)",
            figure, reference,
            dfbench::formatRatio(static_cast<double>(window.max_rss_kb) /
                                 static_cast<double>(bare.max_rss_kb)),
            "", "-");
        const int64_t extra_kb = window.memory.anon_kb - bare.memory.anon_kb;
        dfbench::printRow("memory: own pages above bare SFML's (vs 5 MB allowed)",
                          mbText(extra_kb) + " (" + mbText(window.memory.anon_kb) + " - " +
                              mbText(bare.memory.anon_kb) + ")",
                          "5.0 MB",
                          dfbench::formatRatio(static_cast<double>(extra_kb) / (5.0 * 1024.0)),
                          "own pages <= bare + 5 MB", dfbench::metText(extra_kb <= 5L * 1024));
    } else {
        dfbench::printRow("memory: peak RSS in a window with audio (vs bare SFML)", figure,
                          "not measured: the floor program did not run", "",
                          "own pages <= bare + 5 MB", "-");
    }
    const std::string reference = headless.ok ? mbText(headless.max_rss_kb) + " (own pages " +
                                                    mbText(headless.memory.anon_kb) + ")"
                                              : "";
    dfbench::printRow(
        "memory: peak RSS in a window with audio, 4 songs loaded, title and song 1 "
        "streamed (vs the same game headless, simulated audio)",
        figure, reference,
        headless.ok ? dfbench::formatRatio(static_cast<double>(window.max_rss_kb) /
                                           static_cast<double>(headless.max_rss_kb))
                    : "",
        "< 60 MB", dfbench::metText(window.max_rss_kb < 60L * 1024));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        return 2;
    }
    if (!std::filesystem::exists(std::filesystem::path(o.game_dir) / "arrowbeat")) {
        std::fprintf(stderr, "bench_startup: no staged game in %s (build the stage target)\n",
                     o.game_dir.c_str());
        dfbench::printRow("start-up and memory", "not measured: no staged game", "", "", "", "-");
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr,
                     "bench_startup: no display; run it under xvfb-run, as bench/run does\n");
        dfbench::printRow("start-up and memory", "not measured: no display", "", "", "", "-");
        return 0;
    }
    startUpRows(o);
    memoryRows(o);
    return 0;
}
