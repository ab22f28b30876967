#pragma once

#include "TestSupport.h"
#include "df/EventKeyboard.h"
#include "df/Keyboard.h"
#include "df/Object.h"
#include "df/Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gametest {

/// Milliseconds per step in the scenarios (the engine's default).
inline constexpr int FRAME_MS = 33;

/// What the temporary working directory holds before the game starts.
struct Assets {
    bool sprites = true;      ///< the sprites/ folder with all seven sprite files
    bool sounds = true;       ///< the sounds/ folder with all four WAV files
    int gameover_frames = 1;  ///< 1 to 9: frame k shows "#k#"
    int gameover_slowdown = 1;
    int title_ms = 10000;                             ///< length of the title music
    std::array<int, 3> song_ms{60000, 60000, 60000};  ///< lengths of songs 1, 2 and 3
    std::vector<std::string> omit;  ///< asset files left out, e.g. "sounds/tetris.wav"
    std::string extra_config;       ///< appended to the headless configuration
};

/// The arrows' test sprites: 5 cells wide, 3 high.
inline constexpr float ARROW_WIDTH = 5.0F;
inline constexpr float ARROW_HEIGHT = 3.0F;

/// Writes df-config.txt (the headless settings plus assets.extra_config) and the asset files into
/// the working directory.
void writeFixtures(const Assets& assets);

/// The text of one game-over frame (1-based) in a drawn frame, e.g. "#2#".
[[nodiscard]] std::string gameOverFrameText(int frame);
/// The title screen's picture text.
inline constexpr char TITLE_TEXT[] = "TITLE";

/// The real game started headless in a fresh temporary directory: virtual clock, simulated audio,
/// the test font, random seed 1, log "test.log". Shut down (and the directory removed) on
/// destruction. Class-level state is reset first, as at program start.
class GameRun {
public:
    explicit GameRun(const Assets& assets = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Whether startUpGame succeeded.
    [[nodiscard]] bool started() const { return m_started; }

    /// The step about to run.
    [[nodiscard]] static int now();
    /// Queues a press (or another action) of key for the step about to run.
    static void push(df::Keyboard::Key key, df::EventKeyboardAction action = df::KEY_PRESSED);
    /// Queues a press for the step about to run and its release for the one after.
    static void tap(df::Keyboard::Key key);
    /// Runs n steps.
    static void step(int n = 1);
    /// Runs steps until the step about to run is target.
    static void stepTo(int target);

    /// P on the title screen, then a tap of the song key in the step after; returns the step of
    /// the choice. Also runs the step of the song key's release, which takes that step for the
    /// target arrows, so the next step is free for a lane key.
    static int chooseSong(df::Keyboard::Key song_key);

    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir.path(); }

private:
    dftest::TempDir m_dir;
    bool m_started = false;
};

/// Every object of that type, inactive ones included, in creation order.
[[nodiscard]] std::vector<df::Object*> objectsOfType(const std::string& type);
/// The number of objects of that type, inactive ones included.
[[nodiscard]] std::size_t countOf(const std::string& type);
/// The one object of that type, or null (with a test failure) when there is none or several.
[[nodiscard]] df::Object* theOne(const std::string& type);

/// The value of the one view object showing view_string, or none when there is none; a test
/// failure when there are several.
[[nodiscard]] std::optional<int> counter(const std::string& view_string);

/// The engine log so far.
[[nodiscard]] std::vector<dftest::LogLine> logLines();
/// The steps of the log lines whose message is exactly message, in order.
[[nodiscard]] std::vector<int> stepsOf(const std::string& message);
/// The steps of the "ARROW SPAWNED AT Step: N" lines, checked against the step they name.
[[nodiscard]] std::vector<int> spawnSteps();

/// The lanes in the order left, down, up, right.
enum TestLane { LEFT = 0, DOWN = 1, UP = 2, RIGHT = 3 };
/// A new moving arrow of the lane, where the game starts it.
df::Object* newMoving(TestLane lane);
/// A new moving arrow of the lane, moved to y in its column.
df::Object* placeMoving(TestLane lane, float y);

/// y of the target row in the default 80 × 24 world.
inline constexpr float TARGET_Y = 4.0F;

}  // namespace gametest
