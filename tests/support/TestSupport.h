#pragma once

#include "df/Configuration.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dftest {

/// A fresh temporary directory that becomes the working directory; the previous one is restored
/// and the directory removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

/// Runs program with arguments through the system's shell, output discarded. Returns its exit
/// code, or -1 when it did not exit normally.
int runProgram(const std::filesystem::path& program, const std::string& arguments);
/// Sets an environment variable (an empty value for "unset") for the scope, and puts back the
/// earlier value after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

/// Writes text to path, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& text);
/// The whole file, or empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// Writes a 16-bit PCM mono WAV of frames samples at rate Hz (a quiet tone).
void writeWav(const std::filesystem::path& path, int64_t frames, int rate = 8000);

/// Settings for a deterministic headless run in the current directory: headless display, virtual
/// clock, simulated audio, the test font, random_seed 1, log "test.log".
df::Configuration headlessConfig();
/// The same settings as config-file text, with extra lines appended.
std::string headlessConfigText(const std::string& extra = "");

/// One line of the engine log split into its parts.
struct LogLine {
    double seconds = 0;
    int step = -1;
    std::string message;
};
/// Parses the log file; lines that do not have the engine's layout get step -1 and the whole line.
std::vector<LogLine> readLog(const std::filesystem::path& path);
/// The messages of the log, in order.
std::vector<std::string> logMessages(const std::filesystem::path& path);

/// Whether a message is about the platform of a run, which a replay does not reproduce: start-up
/// settings, the display, input and audio set-up, SFML's messages, the replay's own lines and the
/// shut-down lines with the pacing summary. The pads' lines are the run's: a replay repeats them.
bool isPlatformLine(const std::string& message);
/// The log's other lines, whole (time, step and message), up to and including step last_step:
/// what a replay must reproduce.
std::vector<std::string> gameLines(const std::filesystem::path& path, int last_step = INT32_MAX);

}  // namespace dftest

#include <gtest/gtest.h>

namespace dftest {

/// A headless engine with the virtual clock in a fresh temporary directory, shut down afterwards.
/// Override configure() to change settings before start-up.
class HeadlessEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Settings used by SetUp; the default is headlessConfig().
    virtual void configure(df::Configuration& /*config*/) {}
    /// Runs n steps.
    static void steps(int n);
    /// The log's messages so far.
    [[nodiscard]] static std::vector<std::string> messages();

    std::unique_ptr<TempDir> m_dir;
};

}  // namespace dftest
