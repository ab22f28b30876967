#pragma once

#include "df/Configuration.h"
#include "df/Manager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace df {

class ReplaySession;
struct OutputClash;
struct Platform;

/// Runs the game loop. Each step: step event; show the previous frame; input; world update (moves,
/// collision and out events, deletion pass); draw; pace; step count + 1.
class GameManager : public Manager {
public:
    static GameManager& getInstance();
    ~GameManager() override;

    /// Reads the configuration (DF_CONFIG, else "df-config.txt"; missing means defaults),
    /// then starts every manager. Returns 0, or -1 when anything needed failed.
    int startUp();
    /// The same over a game's own defaults instead of the engine's (its window title, say):
    /// what the configuration file sets still wins.
    int startUpWithDefaults(const Configuration& defaults);
    /// Starts every manager with the given settings, without reading a configuration file.
    int startUp(const Configuration& config);
    /// Sets the game-over flag, deletes every object and stops every manager, the log last.
    void shutDown();

    /// Runs steps until the game-over flag is set; the step in which it gets set is completed.
    void run();
    /// Runs exactly one step, pacing included.
    void step();

    void setGameOver(bool game_over = true) { m_game_over = game_over; }
    [[nodiscard]] bool getGameOver() const { return m_game_over; }

    /// The number of the current step: 0 in the first, the same for the whole of a step.
    [[nodiscard]] int getStepCount() const;
    /// Milliseconds per step.
    [[nodiscard]] int getFrameTime() const { return m_config.frame_time; }
    /// The settings in force.
    [[nodiscard]] const Configuration& getConfiguration() const { return m_config; }
    /// The seed given to srand at start-up, or -1 when the seed was left alone.
    [[nodiscard]] int64_t getSeed() const { return m_seed; }

    /// The engine clock in microseconds: real time, or steps × frame time under the virtual clock.
    [[nodiscard]] int64_t getTime() const;
    /// The current step's time on the engine clock, in microseconds, without reading the clock:
    /// about when the step began (the previous step's first clock reading plus frame_time; the
    /// start-up time in step 0). Under the virtual clock, steps × frame time. A replay gives
    /// every step the time it had in the recorded run.
    [[nodiscard]] int64_t getStepTime() const;
    /// The engine clock in microseconds since start-up, as the log shows it.
    [[nodiscard]] int64_t getTimeSinceStartUp() const;

private:
    GameManager();
    /// Reads DF_CONFIG, else "df-config.txt", over config; problems become notes for the log.
    void readConfigFile(Configuration& config);
    /// The run's clock, wrapped by the replay if there is one, becomes the engine clock.
    void startClock(Platform& platform);
    /// Opens the log (DF_LOG, else the configuration's) and writes the notes kept for it.
    int openLog();
    /// The platform's display, input and music, with the pushed keys and the replay's wrappers.
    /// Returns false (with a log line) when the run cannot start.
    bool makeRunDevices(Platform& platform);
    /// The first output that would overwrite one of the run's inputs or another output.
    [[nodiscard]] std::optional<OutputClash> findClash();
    /// Seeds rand as random_seed says and keeps the seed.
    void seedRandom();
    /// Hands the platform's pieces to their managers and starts the world.
    void startManagers(Platform& platform);

    Configuration m_config;
    std::unique_ptr<ReplaySession> m_p_replay;
    int64_t m_seed = -1;
    /// What start-up found before the log opened (configuration problems, replay notes), logged
    /// as soon as it opens.
    std::vector<std::string> m_pending_notes;
    std::string m_config_path;         ///< the configuration file read for this start-up, if any
    bool m_config_unreadable = false;  ///< DF_CONFIG named a file that could not be read
    bool m_config_refused = false;     ///< a setting whose bad value stops the start-up
    bool m_game_over = false;
};

inline GameManager& GM() { return GameManager::getInstance(); }

}  // namespace df
