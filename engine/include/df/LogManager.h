#pragma once

#include "df/Manager.h"
#include "df/Portability.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace df {

/// The engine's log file. Each line reads "<seconds with ms> step <N>  <message>", the time being
/// the engine clock since start-up.
class LogManager : public Manager {
public:
    static LogManager& getInstance();
    ~LogManager() override;

    /// Opens (truncates) the file. Returns 0, or -1 with a message on stderr when it cannot.
    int startUp(const std::string& path);
    /// Flushes and closes the file.
    void shutDown();

    /// With flushing on, every line reaches the file before the write returns.
    void setFlush(bool flush = true);
    [[nodiscard]] bool getFlush() const;

    /// Writes one printf-style line; a trailing newline in the text does not add a second line,
    /// and each further line of the text becomes a log line of its own. Safe from any thread.
    /// Returns the number of characters of the message, or -1 when the log is not open. A log
    /// whose write failed stays open: its lines are lost, and the failure was reported once.
    int writeLog(const char* fmt, ...) __attribute__((format(DF_PRINTF_FORMAT, 2, 3)));
    /// Writes the message verbatim as one line (never as a format).
    int writeMessage(std::string_view message);

    [[nodiscard]] const std::string& getPath() const { return m_path; }

private:
    LogManager();
    mutable std::mutex m_mutex;  ///< guards the file and the flush flag: any thread may log
    /// The first failed write closes the file, with one line on stderr; the log stays started.
    void writeFailed(int error);

    std::FILE* m_p_file = nullptr;
    bool m_failed = false;  ///< a write failed: the lines since are lost
    bool m_do_flush = false;
    std::string m_path;
};

inline LogManager& LM() { return LogManager::getInstance(); }

}  // namespace df
