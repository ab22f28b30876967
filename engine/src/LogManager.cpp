#include "df/LogManager.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "df/GameManager.h"

namespace df {

LogManager::LogManager() : Manager("LogManager") {}

LogManager::~LogManager() { shutDown(); }

LogManager& LogManager::getInstance() {
    static LogManager instance;
    return instance;
}

int LogManager::startUp(const std::string& path) {
    shutDown();
    m_p_file = std::fopen(path.c_str(), "w");
    if (m_p_file == nullptr) {
        std::fprintf(stderr, "arrowbeat: cannot open log file '%s': %s\n", path.c_str(),
                     std::strerror(errno));
        return -1;
    }
    m_path = path;
    setStarted(true);
    return 0;
}

void LogManager::shutDown() {
    if (m_p_file != nullptr) {
        std::fclose(m_p_file);
        m_p_file = nullptr;
    }
    m_do_flush = false;
    setStarted(false);
}

void LogManager::setFlush(bool flush) {
    m_do_flush = flush;
    if (flush && m_p_file != nullptr) {
        std::fflush(m_p_file);
    }
}

int LogManager::writeLog(const char* fmt, ...) {
    if (m_p_file == nullptr || fmt == nullptr) {
        return -1;
    }
    std::array<char, 512> small{};
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small.data(), small.size(), fmt, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return -1;
    }
    int written = 0;
    if (static_cast<std::size_t>(n) < small.size()) {
        written = writeMessage(std::string_view(small.data(), static_cast<std::size_t>(n)));
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        written = writeMessage(std::string_view(big.data(), static_cast<std::size_t>(n)));
    }
    va_end(copy);
    return written;
}

int LogManager::writeMessage(std::string_view message) {
    if (m_p_file == nullptr) {
        return -1;
    }
    if (!message.empty() && message.back() == '\n') {
        message.remove_suffix(1);
    }
    const GameManager& gm = GM();
    const double seconds = static_cast<double>(gm.getTimeSinceStartUp()) / 1.0e6;
    std::array<char, 64> prefix{};
    const int p = std::snprintf(prefix.data(), prefix.size(), "%8.3f step %d  ", seconds,
                                gm.getStepCount());
    // One write per line, so that a line is never split by a crash between its parts.
    std::string line;
    line.reserve(static_cast<std::size_t>(p) + message.size() + 1);
    line.append(prefix.data(), static_cast<std::size_t>(p));
    line.append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), m_p_file);
    if (m_do_flush) {
        std::fflush(m_p_file);
    }
    return static_cast<int>(message.size());
}

}  // namespace df
