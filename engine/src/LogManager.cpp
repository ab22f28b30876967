#include "df/LogManager.h"

#include "EngineClock.h"
#include "RunOutcome.h"
#include "platform/OutputOpen.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace df {

LogManager::LogManager() : Manager("LogManager") {}

LogManager::~LogManager() { shutDown(); }

LogManager& LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

int LogManager::startUp(const std::string& path) {
    shutDown();
    // A log another run is writing stays whole: this run writes a sibling, and says which.
    const OpenedOutput opened = openOutput(path, WhenHeld::SIBLING);
    std::FILE* p_file = opened.fd < 0 ? nullptr : outputStream(opened.fd);
    if (p_file == nullptr) {
        std::fprintf(stderr, "df: cannot open log file '%s': %s\n", path.c_str(),
                     opened.fd < 0 ? opened.error.c_str() : std::strerror(errno));
        return -1;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_p_file = p_file;
        m_failed = false;
    }
    m_path = opened.path;
    setStarted(true);
    if (opened.path != path) {
        std::fprintf(stderr, "LOG: %s is in use by another run; this run logs to %s\n",
                     path.c_str(), opened.path.c_str());
        writeLog("LOG: %s is in use by another run; this run logs to %s", path.c_str(),
                 opened.path.c_str());
    }
    return 0;
}

void LogManager::shutDown() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // What is still buffered reaches the file only now: a full disk may refuse it.
    if (m_p_file != nullptr && std::fclose(m_p_file) != 0) {
        m_p_file = nullptr;
        writeFailed(errno);
    }
    m_p_file = nullptr;
    m_failed = false;
    m_do_flush = false;
    setStarted(false);
}

void LogManager::setFlush(bool flush) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_do_flush = flush;
    if (flush && m_p_file != nullptr && std::fflush(m_p_file) != 0) {
        writeFailed(errno);
    }
}

bool LogManager::getFlush() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_do_flush;
}

int LogManager::writeLog(const char* fmt, ...) {
    // Whether the log is open is for writeMessage to tell, under the lock that shutDown holds.
    if (fmt == nullptr) {
        return -1;
    }
    // Most lines fit the small buffer; a longer one is formatted again into one of its size.
    std::array<char, 512> small{};
    va_list args;
    va_start(args, fmt);
    // va_start has just set args up; clang's analyzer loses track of it in this function.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    const int n = std::vsnprintf(small.data(), small.size(), fmt, args);
    va_end(args);
    if (n < 0) {
        return -1;
    }
    const auto length = static_cast<std::size_t>(n);
    if (length < small.size()) {
        return writeMessage(std::string_view(small.data(), length));
    }
    std::vector<char> big(length + 1);
    va_start(args, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    va_end(args);
    return writeMessage(std::string_view(big.data(), length));
}

int LogManager::writeMessage(std::string_view message) {
    // SFML's audio thread may report errors while the game logs, so lines are written one at a
    // time.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_p_file == nullptr) {
        // A log that failed is still the log: its lines are lost, already reported.
        return m_failed ? static_cast<int>(message.size()) : -1;
    }
    if (!message.empty() && message.back() == '\n') {
        message.remove_suffix(1);
    }
    EngineClock& clock = EngineClock::get();
    const double seconds = static_cast<double>(clock.sinceStart()) / 1.0e6;
    std::array<char, 64> prefix{};
    const int p =
        std::snprintf(prefix.data(), prefix.size(), "%8.3f step %d  ", seconds, clock.step());
    // A message of several lines gives several log lines, each with the time and step, so that
    // every line of the file keeps the log's layout. One write per line: a crash never leaves
    // half of one.
    std::string line;
    std::string_view rest = message;
    for (;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view part = rest.substr(0, end);
        line.clear();
        line.reserve(static_cast<std::size_t>(p) + part.size() + 1);
        line.append(prefix.data(), static_cast<std::size_t>(p));
        line.append(part);
        line.push_back('\n');
        if (std::fwrite(line.data(), 1, line.size(), m_p_file) != line.size()) {
            writeFailed(errno);
            return static_cast<int>(message.size());
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    if (m_do_flush && std::fflush(m_p_file) != 0) {
        writeFailed(errno);
    }
    return static_cast<int>(message.size());
}

void LogManager::writeFailed(int error) {
    // The log cannot carry news of its own failure: stderr does, once. The game plays on, and
    // the run's exit status says the log is incomplete.
    if (m_p_file != nullptr) {
        std::fclose(m_p_file);
        m_p_file = nullptr;
    }
    m_failed = true;
    noteOutputIncomplete();
    std::fprintf(stderr, "LOG: cannot write the log file %s: %s; the log stops here\n",
                 m_path.c_str(), std::strerror(error));
}

}  // namespace df
