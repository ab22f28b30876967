// A long headless run of the real game under random keys: a million steps in virtual time, with
// simulated audio and songs of a few seconds, so the screen cycle (title, song select, song,
// game over, title) comes round thousands of times. Q is pressed at random too: on the song
// screen it ends the run early, on the title screen it quits, and the game is started again.
// It passes when nothing crashes, the world's object count stays bounded and the resident memory
// after the warm-up stays within 5 % of where the warm-up left it.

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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// ASan holds freed blocks in a quarantine (256 MB by default) before reusing them, so under it
// the resident size climbs for the first few hundred thousand steps and then swings with the
// quarantine, not with the game. A 1 MB quarantine still catches the use of an object within
// hundreds of steps of its deletion, and keeps the resident size a measure of the game's own
// memory. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }
#endif

namespace {

constexpr int DEFAULT_STEPS = 1'000'000;
constexpr int WARM_UP_STEPS = 100'000;
constexpr int RSS_SAMPLE_EVERY = 1000;
constexpr double RSS_TOLERANCE = 0.05;
/// Title, song screen, game over, two counters, four targets and the arrows on their way: a
/// few dozen at most. A leak of objects passes this within a few cycles.
constexpr std::size_t MAX_OBJECTS = 100;

/// Resident set size in bytes, from /proc/self/statm.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size_pages = 0;
    std::int64_t resident_pages = 0;
    statm >> size_pages >> resident_pages;
    return resident_pages * sysconf(_SC_PAGESIZE);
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
    dftest::writeWav("sounds/tetris.wav", 3 * RATE, RATE);
    dftest::writeWav("sounds/Travelers.wav", 5 * RATE, RATE);
    dftest::writeWav("sounds/Weight of the World.wav", 4 * RATE, RATE);
    dftest::writeWav("sounds/titlemusic.wav", 2 * RATE, RATE);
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
    std::int64_t rss_at_warm_up = 0;
    std::int64_t rss_min = 0;
    std::int64_t rss_max = 0;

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
        back_at_title += away_from_title && !away_now ? 1 : 0;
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
            const std::int64_t rss = residentBytes();
            if (rss_at_warm_up == 0) {
                rss_at_warm_up = rss;
                rss_min = rss;
            }
            rss_min = std::min(rss_min, rss);
            rss_max = std::max(rss_max, rss);
        }
    }
    countLog(counts);
    df::GM().shutDown();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at).count();
    const auto kib = [](std::int64_t bytes) { return bytes / 1024; };
    std::printf(
        "soak: %d steps in %.1f s (%.1f us a step)\n"
        "soak: %d songs started, %d returns to the title, %d quits and restarts\n"
        "soak: game over by Q %d, by the song's end %d; %d arrows spawned\n"
        "soak: at most %zu objects\n"
        "soak: RSS after warm-up %lld KiB, then %lld to %lld KiB (%+.2f %%)\n",
        total_steps, seconds, seconds * 1e6 / total_steps, songs_started, back_at_title, restarts,
        counts.game_over_by_q, counts.game_over_by_song_end, counts.spawns, max_objects,
        static_cast<long long>(kib(rss_at_warm_up)), static_cast<long long>(kib(rss_min)),
        static_cast<long long>(kib(rss_max)),
        rss_at_warm_up > 0 ? 100.0 * static_cast<double>(rss_max - rss_at_warm_up) /
                                 static_cast<double>(rss_at_warm_up)
                           : 0.0);

    // Every way through the screens was taken, many times over.
    if (total_steps == DEFAULT_STEPS) {
        EXPECT_GE(songs_started, 1000);
        EXPECT_GE(back_at_title, 1000);
        EXPECT_GE(restarts, 10);
        EXPECT_GE(counts.game_over_by_q, 100);
        EXPECT_GE(counts.game_over_by_song_end, 100);
    }
    if (rss_at_warm_up > 0) {
        const double limit = static_cast<double>(rss_at_warm_up) * RSS_TOLERANCE;
        EXPECT_LE(static_cast<double>(rss_max - rss_at_warm_up), limit)
            << "resident memory grew after the warm-up";
        EXPECT_LE(static_cast<double>(rss_at_warm_up - rss_min), limit)
            << "resident memory swung by more than 5 % after the warm-up";
    }
}

}  // namespace
