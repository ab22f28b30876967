// A long headless run of the real game under random keys: a million steps in virtual time, with
// simulated audio and songs of a few seconds, so the screen cycle (title, song select, song,
// game over, title) comes round thousands of times. Q is pressed at random too: on the song
// screen it ends the run early, on the title screen it quits, and the game is started again.
// It passes when nothing crashes, the world's object count stays bounded, the resident memory
// after the warm-up stays within 5 % of where the warm-up left it, and so does the heap in use
// each time the game is back on the title screen.
//
// The resident memory checked is the process's own: anonymous pages (heap, stacks, the game's
// data). Pages of shared libraries and of the binary are resident too, but how many of them the
// kernel maps depends on the page cache and its folio sizes, not on the program: on one CI
// machine they made up 27 of 29 MB and grew by 1.7 MB in the middle of a run whose heap did not
// grow at all. They are still printed. Transparent huge pages are turned off for the process, so
// that the kernel does not fold a few small pages into one 2 MB page halfway through.
//
// Under the address sanitizer the resident memory is the sanitizer's: its shadow, quarantine and
// size-class regions creep by 10 % over a million steps while the game's heap stays flat. There
// the resident size is printed, and the heap on the title screen, which the sanitizer counts
// exactly, is the check.

#include "GameOver.h"
#include "GameStart.h"
#include "Lane.h"
#include "SongSelect.h"
#include "StartUp.h"
#include "TestSupport.h"
#include "df/GameManager.h"
#include "df/InputManager.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/prctl.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's count of the program's live heap bytes. g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif !defined(_WIN32)
#include <malloc.h>
#endif

#ifdef SOAK_UNDER_ASAN
// ASan holds freed blocks in a quarantine (256 MB by default) before reusing them, which would
// take a million steps to fill. A 1 MB quarantine still catches the use of an object within
// hundreds of steps of its deletion, and keeps the printed resident size near the game's own.
// ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }
#endif

namespace {

constexpr int DEFAULT_STEPS = 1'000'000;
constexpr int WARM_UP_STEPS = 100'000;
constexpr int RSS_SAMPLE_EVERY = 1000;
constexpr double MEMORY_TOLERANCE = 0.05;
/// Title, song screen, game over, two counters, four targets and the arrows on their way: a
/// few dozen at most. A leak of objects passes this within a few cycles.
constexpr std::size_t MAX_OBJECTS = 100;

/// The resident memory of the process in bytes, from /proc/self/status.
struct Resident {
    std::int64_t own = 0;   ///< anonymous and shared-memory pages: what the program allocated
    std::int64_t file = 0;  ///< pages of mapped files: the binary and its libraries
};
#ifdef _WIN32
/// Windows tells the private bytes (what the program allocated) and the whole working set; the
/// rest of the working set is mapped files.
PROCESS_MEMORY_COUNTERS_EX processMemory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    return counters;
}
Resident residentBytes() {
    const PROCESS_MEMORY_COUNTERS_EX counters = processMemory();
    const auto own = static_cast<std::int64_t>(counters.PrivateUsage);
    const auto working_set = static_cast<std::int64_t>(counters.WorkingSetSize);
    return {own, std::max<std::int64_t>(0, working_set - own)};
}
#else
Resident residentBytes() {
    std::ifstream status("/proc/self/status");
    Resident resident;
    std::string key;
    std::int64_t kib = 0;
    std::string unit;
    while (status >> key) {
        if (key == "RssAnon:" || key == "RssShmem:" || key == "RssFile:") {
            status >> kib >> unit;
            (key == "RssFile:" ? resident.file : resident.own) += kib * 1024;
        } else {
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
    }
    return resident;
}
#endif

/// Bytes the program has allocated and not freed.
std::int64_t heapInUse() {
#ifdef SOAK_UNDER_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
    // msvcrt's heap has no cheap in-use counter; the private bytes follow it closely enough.
    return static_cast<std::int64_t>(processMemory().PrivateUsage);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

/// The first, lowest and highest of a series of samples.
struct Range {
    std::int64_t first = -1;
    std::int64_t min = 0;
    std::int64_t max = 0;

    void add(std::int64_t sample) {
        if (first < 0) {
            first = min = max = sample;
        }
        min = std::min(min, sample);
        max = std::max(max, sample);
    }
    [[nodiscard]] bool empty() const { return first < 0; }
    /// How far the samples went above and below the first, as fractions of it.
    [[nodiscard]] double rise() const { return fraction(max - first); }
    [[nodiscard]] double fall() const { return fraction(first - min); }
    [[nodiscard]] std::string text() const {
        if (empty()) {
            return "not sampled";
        }
        char line[128];
        std::snprintf(line, sizeof line, "%lld KiB, then %lld to %lld KiB (%+.2f %%)",
                      static_cast<long long>(first / 1024), static_cast<long long>(min / 1024),
                      static_cast<long long>(max / 1024), 100.0 * rise());
        return line;
    }

private:
    [[nodiscard]] double fraction(std::int64_t bytes) const {
        return first > 0 ? static_cast<double>(bytes) / static_cast<double>(first) : 0.0;
    }
};

/// Fails unless every sample stayed within the tolerance of the first.
void expectSteady(const Range& range, const char* what) {
    ASSERT_FALSE(range.empty()) << what << ": no samples after the warm-up";
    EXPECT_LE(range.rise(), MEMORY_TOLERANCE) << what << " grew after the warm-up";
    EXPECT_LE(range.fall(), MEMORY_TOLERANCE)
        << what << " swung by more than 5 % after the warm-up";
}

/// The steps to run: ARROWBEAT_SOAK_STEPS, for a shorter run by hand, or a million.
int stepsToRun() {
    if (const char* value = std::getenv("ARROWBEAT_SOAK_STEPS")) {
        return std::max(1, std::atoi(value));
    }
    return DEFAULT_STEPS;
}

/// The run folder: the repository's sprites, short tracks (1 kHz, so tiny files) and a headless
/// configuration logging to soak.log.
void writeRunFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(ARROWBEAT_SPRITES_DIR)) {
        dftest::writeFile("sprites" / entry.path().filename(), dftest::readFile(entry.path()));
    }
    constexpr int RATE = 1000;
    constexpr std::int64_t SECOND = RATE;
    dftest::writeWav("sounds/tetris.wav", 3 * SECOND, RATE);
    dftest::writeWav("sounds/Travelers.wav", 5 * SECOND, RATE);
    dftest::writeWav("sounds/Weight of the World.wav", 4 * SECOND, RATE);
    dftest::writeWav("sounds/titlemusic.wav", 2 * SECOND, RATE);
    std::string config = dftest::headlessConfigText();
    config += "log_file = soak.log\n";
    dftest::writeFile("df-config.txt", config);
}

/// Lines of the log with the message, read a line at a time so the log never sits in memory.
struct LogCounts {
    int game_over_by_q = 0;
    int game_over_by_song_end = 0;
    int spawns = 0;
};
void countLog(LogCounts& counts) {
    std::ifstream in("soak.log");
    std::string line;
    while (std::getline(in, line)) {
        if (line.ends_with("New game over type 1")) {
            ++counts.game_over_by_q;
        } else if (line.ends_with("New game over type 2")) {
            ++counts.game_over_by_song_end;
        } else if (line.find("ARROW SPAWNED AT Step:") != std::string::npos) {
            ++counts.spawns;
        }
    }
}

/// Random presses with random hold times, weighted so every screen gets left sooner or later.
class RandomKeys {
public:
    explicit RandomKeys(std::uint32_t seed) : m_random(seed) {}

    /// Queues this step's presses and releases.
    void push(int step) {
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (it->release_step == step) {
                df::IM().pushKey(step, it->key, df::KEY_RELEASED);
                it = m_held.erase(it);
            } else {
                ++it;
            }
        }
        if (std::uniform_int_distribution<int>(0, 99)(m_random) >= 30) {
            return;
        }
        const df::Keyboard::Key key = pick();
        if (std::any_of(m_held.begin(), m_held.end(),
                        [key](const Held& h) { return h.key == key; })) {
            return;
        }
        df::IM().pushKey(step, key, df::KEY_PRESSED);
        m_held.push_back({key, step + std::uniform_int_distribution<int>(1, 12)(m_random)});
    }

    /// After a restart nothing is held.
    void forget() { m_held.clear(); }

private:
    struct Held {
        df::Keyboard::Key key;
        int release_step;
    };

    df::Keyboard::Key pick() {
        constexpr std::array<df::Keyboard::Key, 4> ARROWS{
            df::Keyboard::LEFTARROW, df::Keyboard::DOWNARROW, df::Keyboard::UPARROW,
            df::Keyboard::RIGHTARROW};
        const int roll = std::uniform_int_distribution<int>(0, 999)(m_random);
        if (roll < 15) {
            return df::Keyboard::Q;
        }
        if (roll < 115) {
            return df::Keyboard::P;
        }
        if (roll < 235) {  // the three songs and the digits that choose nothing
            return static_cast<df::Keyboard::Key>(
                df::Keyboard::NUM1 + std::uniform_int_distribution<int>(0, 4)(m_random));
        }
        if (roll < 800) {
            return ARROWS.at(std::uniform_int_distribution<std::size_t>(0, 3)(m_random));
        }
        return static_cast<df::Keyboard::Key>(
            std::uniform_int_distribution<int>(0, df::Keyboard::KEY_COUNT - 1)(m_random));
    }

    std::mt19937 m_random;
    std::vector<Held> m_held;
};

bool exists(const char* type) { return !df::WM().objectsOfType(type).empty(); }

TEST(Soak, MillionStepsOfRandomKeysThroughEveryScreen) {
#ifndef _WIN32
    // Transparent huge pages would make the resident size jump by 2 MB at a time.
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::perror("soak: prctl(PR_SET_THP_DISABLE)");
    }
#endif
    const dftest::TempDir dir;
    writeRunFolder();
    const int total_steps = stepsToRun();
    const auto started_at = std::chrono::steady_clock::now();

    resetClassLevelState();
    ASSERT_TRUE(startUpGame()) << dftest::readFile("soak.log");

    RandomKeys keys(20240601U);
    LogCounts counts;
    std::size_t max_objects = 0;
    int restarts = 0;
    int songs_started = 0;
    int back_at_title = 0;
    bool in_song = false;
    bool away_from_title = false;
    Range own_resident;
    Range file_resident;
    Range heap_at_title;

    for (int done = 0; done < total_steps; ++done) {
        keys.push(df::GM().getStepCount());
        df::GM().step();

        max_objects = std::max(max_objects, df::WM().getObjectCount());
        ASSERT_LE(df::WM().getObjectCount(), MAX_OBJECTS) << "after " << done + 1 << " steps";

        // Song screens: a song has started once its target arrows are in the world.
        const bool song_now = exists(LANES[LANE_LEFT].target_type);
        songs_started += song_now && !in_song ? 1 : 0;
        in_song = song_now;
        const bool away_now = exists(SONG_SELECT_TYPE) || exists(GAME_OVER_TYPE);
        if (away_from_title && !away_now) {
            ++back_at_title;
            if (done + 1 >= WARM_UP_STEPS) {
                heap_at_title.add(heapInUse());
            }
        }
        away_from_title = away_now;

        if (df::GM().getGameOver()) {  // Q on the title screen: start the game again
            countLog(counts);
            df::GM().shutDown();
            resetClassLevelState();
            ASSERT_TRUE(startUpGame()) << "restart " << restarts + 1;
            keys.forget();
            in_song = false;
            away_from_title = false;
            ++restarts;
        }

        if ((done + 1) % RSS_SAMPLE_EVERY == 0 && done + 1 >= WARM_UP_STEPS) {
            const Resident resident = residentBytes();
            own_resident.add(resident.own);
            file_resident.add(resident.file);
        }
    }
    countLog(counts);
    df::GM().shutDown();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at).count();
    std::printf(
        "soak: %d steps in %.1f s (%.1f us a step)\n"
        "soak: %d songs started, %d returns to the title, %d quits and restarts\n"
        "soak: game over by Q %d, by the song's end %d; %d arrows spawned\n"
        "soak: at most %zu objects\n"
        "soak: own resident memory after warm-up %s\n"
        "soak: resident pages of mapped files %s\n"
        "soak: heap in use on the title screen after warm-up %s\n",
        total_steps, seconds, seconds * 1e6 / total_steps, songs_started, back_at_title, restarts,
        counts.game_over_by_q, counts.game_over_by_song_end, counts.spawns, max_objects,
        own_resident.text().c_str(), file_resident.text().c_str(), heap_at_title.text().c_str());

    // Every way through the screens was taken, many times over.
    if (total_steps == DEFAULT_STEPS) {
        EXPECT_GE(songs_started, 1000);
        EXPECT_GE(back_at_title, 1000);
        EXPECT_GE(restarts, 10);
        EXPECT_GE(counts.game_over_by_q, 100);
        EXPECT_GE(counts.game_over_by_song_end, 100);
    }
    if (total_steps > WARM_UP_STEPS) {
        expectSteady(heap_at_title, "the heap in use on the title screen");
#ifndef SOAK_UNDER_ASAN
        expectSteady(own_resident, "the resident memory");
#endif
    }
}

}  // namespace
