#include "df/GameManager.h"

#include "ConfigParser.h"
#include "EngineClock.h"
#include "InputStamps.h"
#include "ManagerWiring.h"
#include "OutputCheck.h"
#include "RunOutcome.h"
#include "TextFile.h"
#include "df/DisplayManager.h"
#include "df/EventStep.h"
#include "df/GameInputs.h"
#include "df/InputManager.h"
#include "df/LogManager.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"
#include "platform/DisplayBackend.h"
#include "platform/LogFallback.h"
#include "platform/LoopPriority.h"
#include "platform/Platform.h"
#include "platform/StopSignals.h"
#include "platform/TimeSource.h"
#include "replay/ReplayOpener.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace df {

namespace {

constexpr std::size_t MAX_CONFIG_BYTES = std::size_t{1024} * 1024U;

/// The world first, so that objects' destructors still find the other managers.
void stopManagers() {
    WM().shutDown();
    RM().shutDown();
    IM().shutDown();
    DM().shutDown();
}

/// Why a file cannot be read: what the system says of its path when it says anything (missing,
/// a link loop, a path under a plain file), else what the reader found.
std::string unreadableReason(const std::string& path, const std::string& read_error) {
    std::error_code ec;
    (void)std::filesystem::status(path, ec);
    return ec ? ec.message() : read_error;
}

/// The log named by DF_LOG, which overrides the configuration's log_file, or empty.
std::string logFromEnvironment() {
    const char* env_log = std::getenv("DF_LOG");
    return env_log != nullptr ? env_log : "";
}

std::string logPath(const Configuration& config) {
    std::string path = logFromEnvironment();
    return path.empty() ? config.log_file : path;
}

const char* modeName(Configuration::Display d) {
    return d == Configuration::Display::HEADLESS ? "headless" : "window";
}
const char* modeName(Configuration::ClockMode c) {
    return c == Configuration::ClockMode::VIRTUAL ? "virtual" : "real";
}
const char* modeName(Configuration::Audio a) {
    return a == Configuration::Audio::SIMULATED ? "simulated" : "device";
}

}  // namespace

GameManager::GameManager() : Manager("GameManager") {}

GameManager::~GameManager() = default;

GameManager& GameManager::getInstance() {
    static GameManager instance;
    return instance;
}

int GameManager::startUp() { return startUpWithDefaults(Configuration{}); }

int GameManager::startUpWithDefaults(const Configuration& defaults) {
    Configuration config = defaults;
    m_pending_notes.clear();
    readConfigFile(config);
    return startUp(config);
}

void GameManager::readConfigFile(Configuration& config) {
    const char* env = std::getenv("DF_CONFIG");
    // A file named by the environment was meant: it must be there. The default may be missing.
    const bool named = env != nullptr && *env != '\0';
    const std::string path = named ? env : "df-config.txt";
    std::error_code ec;
    if (!named && !std::filesystem::exists(path, ec)) {
        return;
    }
    std::string text;
    std::string error;
    if (!readTextFile(path, MAX_CONFIG_BYTES, text, error)) {
        if (named) {
            m_pending_notes.push_back("CONFIG: " + path +
                                      ": cannot read the configuration file named by DF_CONFIG: " +
                                      unreadableReason(path, error));
            m_config_unreadable = true;
        } else {
            m_pending_notes.push_back("CONFIG: " + path + ": " + error + "; using the defaults");
        }
        return;
    }
    m_config_path = path;
    std::vector<Diagnostic> problems;
    parseConfiguration(text, config, problems);
    for (const Diagnostic& d : problems) {
        m_pending_notes.push_back("CONFIG: " + located(path, d));
        m_config_refused = m_config_refused || d.stops_start_up;
    }
}

int GameManager::startUp(const Configuration& config) {
    if (isStarted()) {
        LM().writeLog("GAME: already started");
        return 0;
    }
    m_config = config;
    m_game_over = false;
    resetRunOutcome();
    installStopSignals();
    const bool config_unreadable =
        std::exchange(m_config_unreadable, false) || std::exchange(m_config_refused, false);
    // Before any output is opened: one that would overwrite an input, or another output, stops
    // the start-up. When the log is one of the two, only stderr can say so.
    const std::optional<OutputClash> clash = findClash();
    if (clash && clash->involves_log) {
        std::fprintf(stderr, "CONFIG: %s\n", clash->message.c_str());
        m_pending_notes.clear();
        return -1;
    }
    if (clash) {
        m_pending_notes.push_back("CONFIG: " + clash->message);
    }
    // A replay to play sets the display, clock, audio and seed; one to record wraps the clock.
    std::string replay_error;
    if (!clash) {
        m_p_replay = openReplay(m_config, m_pending_notes, replay_error);
    }
    Platform platform;
    startClock(platform);
    if (openLog() != 0) {
        return -1;
    }
    if (config_unreadable || clash) {
        return -1;  // the log has the reason
    }
    if (!replay_error.empty()) {
        LM().writeLog("REPLAY: %s", replay_error.c_str());
        return -1;
    }
    seedRandom();
    LM().writeLog("GAME: starting: display %s, clock %s, audio %s, %dx%d cells, %d ms per step",
                  modeName(m_config.display), modeName(m_config.clock), modeName(m_config.audio),
                  m_config.window_horizontal_chars, m_config.window_vertical_chars,
                  m_config.frame_time);
    if (!makeRunDevices(platform)) {
        return -1;
    }
    startManagers(platform);
    if (m_p_replay) {
        m_p_replay->startUpDone(m_seed);
    }
    LM().setFlush(false);  // from here on the game chooses
    return 0;
}

void GameManager::startClock(Platform& platform) {
    makeClock(m_config, platform);
    if (m_p_replay) {
        m_p_replay->wrapTime(platform);
    }
    EngineClock::get().start(std::move(platform.time));
}

bool GameManager::makeRunDevices(Platform& platform) {
    if (!makeDevices(m_config, platform)) {
        return false;
    }
    // Pushed keys join the input before a replay records or replaces it.
    platform.input = ManagerWiring::addPushedInput(std::move(platform.input));
    platform.input = withInputStamps(std::move(platform.input), *platform.music_clock);
    if (m_p_replay) {
        m_p_replay->wrapDevices(platform);
    }
    return true;
}

std::optional<OutputClash> GameManager::findClash() {
    const std::string log_name = logFromEnvironment().empty() ? "log_file" : "DF_LOG";
    std::vector<NamedPath> inputs = {
        {"the configuration file", std::exchange(m_config_path, {})},
        {"input_script", m_config.input_script},
        {"replay_play", m_config.replay_play},
        {"font_file", m_config.font_file},
    };
    for (const std::string& path : getGameInputs()) {
        inputs.push_back({"the game's input folder " + path, path});
    }
    // The frame dump is written only by the headless display.
    const bool dumps =
        m_config.display == Configuration::Display::HEADLESS || !m_config.replay_play.empty();
    const std::vector<NamedPath> outputs = {
        {log_name, logPath(m_config)},
        {"frame_dump", dumps ? m_config.frame_dump : std::string()},
        {"replay_record", m_config.replay_record},
    };
    return findOutputClash(inputs, outputs, log_name);
}

int GameManager::openLog() {
    const std::string log_path = logPath(m_config);
    if (LM().startUp(log_path) != 0 && !goOnWithoutLog(log_path, m_config.window_title)) {
        m_pending_notes.clear();
        return -1;
    }
    // Every start-up line reaches the file at once: a library that aborts the process while
    // starting (SFML does when it loses the X server) must not take the lines before it along.
    LM().setFlush(true);
    routePlatformErrorsToLog();
    for (const std::string& note : m_pending_notes) {
        LM().writeMessage(note);
    }
    m_pending_notes.clear();
    return 0;
}

void GameManager::seedRandom() {
    if (m_config.random_seed == 0) {
        m_seed = static_cast<int64_t>(static_cast<uint32_t>(std::time(nullptr)));
        std::srand(static_cast<unsigned>(m_seed));
    } else if (m_config.random_seed != -1) {
        m_seed = m_config.random_seed;
        std::srand(static_cast<unsigned>(m_seed));
    } else {
        m_seed = -1;
    }
}

void GameManager::startManagers(Platform& platform) {
    // A window may show frames between steps while the clock waits for the next one.
    if (platform.display) {
        EngineClock::get().source().setFramePresenter(platform.display->framePresenter());
    }
    EngineClock::get().setInputPump(platform.input_pump);
    ManagerWiring::startDisplay(m_config, std::move(platform.display), platform.window);
    ManagerWiring::startInput(std::move(platform.input), [this] { setGameOver(true); });
    ManagerWiring::startResources(std::move(platform.music), platform.simulated_audio);
    WM().startUp(Box(Vector(0, 0), static_cast<float>(m_config.window_horizontal_chars),
                     static_cast<float>(m_config.window_vertical_chars)));
    setStarted(true);
}

void GameManager::shutDown() {
    setGameOver(true);
    if (LM().isStarted()) {                                      // the clock started before the log
        EngineClock::get().source().setFramePresenter(nullptr);  // the display goes next
    }
    EngineClock::get().setInputPump(nullptr);  // the input goes before the display
    stopManagers();
    if (m_p_replay) {
        m_p_replay->finish(getStepCount());
    }
    if (LM().isStarted()) {
        const std::string pacing = EngineClock::get().source().summary();
        if (!pacing.empty()) {
            LM().writeMessage(pacing);
        }
        if (const int signal = stopSignal(); signal != 0) {
            LM().writeLog("GAME: %s asked the run to end", stopSignalName(signal));
        }
        LM().writeLog("GAME: shut down after %d steps", getStepCount());
    }
    restorePlatformErrors();
    LM().shutDown();
    restoreStopSignals();
    setStarted(false);
}

void GameManager::run() {
    // A step that wakes late is late for good: on the real clock the loop asks for the
    // scheduling that wakes it soonest, so a busy machine delays it less. With a replay the line
    // is left out: it would read the clock, and a replay watched headless (on the virtual clock)
    // would not, so the recorded readings would no longer line up.
    if (m_config.clock == Configuration::ClockMode::REAL &&
        m_config.loop_priority == Configuration::LoopPriority::RAISED) {
        const std::string granted = raiseLoopPriority();
        if (!m_p_replay) {
            LM().writeLog("pacing: the game loop runs at %s", granted.c_str());
        }
    }
    while (!m_game_over) {
        step();
    }
}

void GameManager::step() {
    EngineClock& clock = EngineClock::get();
    const int step = clock.step();
    clock.source().beginStep();
    const EventStep step_event(step);
    WM().onEvent(&step_event);
    DM().swapBuffers();
    IM().getInput();
    WM().update();
    DM().beginFrame();
    WM().draw();
    DM().endFrame(step);
    if (m_config.max_steps > 0 && step >= m_config.max_steps) {
        setGameOver(true);
    }
    if (m_p_replay && m_p_replay->endsAfter(step)) {
        setGameOver(true);
    }
    if (stopSignal() != 0) {
        setGameOver(true);
    }
    const int64_t frame_us = static_cast<int64_t>(m_config.frame_time) * 1000;
    clock.source().endStep(frame_us);
    clock.advanceStep(frame_us);
}

// The step count and the time live in the engine clock; these stay the game's way to read them.
// NOLINTBEGIN(readability-convert-member-functions-to-static)
int GameManager::getStepCount() const { return EngineClock::get().step(); }

int64_t GameManager::getTime() const { return EngineClock::get().now(); }

int64_t GameManager::getStepTime() const { return EngineClock::get().stepTime(); }

int64_t GameManager::getTimeSinceStartUp() const { return EngineClock::get().sinceStart(); }
// NOLINTEND(readability-convert-member-functions-to-static)

}  // namespace df
