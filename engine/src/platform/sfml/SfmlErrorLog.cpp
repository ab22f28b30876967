#include "df/LogManager.h"
#include "platform/Backends.h"

#include <SFML/System/Err.hpp>

#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace df {

namespace {

/// Collects what SFML writes and hands each finished line to the engine log. SFML's audio thread
/// writes too, so the line buffer is guarded.
class LogLineBuffer : public std::streambuf {
public:
    explicit LogLineBuffer(std::streambuf* p_fallback) : m_p_fallback(p_fallback) {}

    /// Writes out a partial last line, if any.
    void flushPending() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_line.empty()) {
            emit();
        }
    }

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        put(traits_type::to_char_type(ch));
        return ch;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (std::streamsize i = 0; i < count; ++i) {
            put(text[i]);
        }
        return count;
    }

private:
    void put(char ch) {
        if (ch == '\n') {
            emit();
        } else {
            m_line.push_back(ch);
        }
    }

    void emit() {
        // Before the log opens or after it closes, the line goes where SFML would have put it.
        if (LM().writeMessage("SFML: " + m_line) < 0 && m_p_fallback != nullptr) {
            m_line.push_back('\n');
            m_p_fallback->sputn(m_line.data(), static_cast<std::streamsize>(m_line.size()));
        }
        m_line.clear();
    }

    std::mutex m_mutex;
    std::string m_line;
    std::streambuf* m_p_fallback;
};

/// The installed buffer and the one it replaced.
struct ErrRoute {
    std::unique_ptr<LogLineBuffer> p_buffer;
    std::streambuf* p_previous = nullptr;

    ErrRoute() = default;
    ErrRoute(const ErrRoute&) = delete;
    ErrRoute& operator=(const ErrRoute&) = delete;
    ErrRoute(ErrRoute&&) = delete;
    ErrRoute& operator=(ErrRoute&&) = delete;
    // At exit sf::err() must not be left pointing at a destroyed buffer.
    ~ErrRoute() {
        if (p_buffer != nullptr && sf::err().rdbuf() == p_buffer.get()) {
            sf::err().rdbuf(p_previous);
        }
    }
};

ErrRoute& errRoute() {
    // sf::err()'s own stream is made first, so it outlives this one at exit and the destructor
    // above can still reach it.
    (void)sf::err();
    static ErrRoute route;
    return route;
}

}  // namespace

void routeSfmlErrorsToLog() {
    ErrRoute& route = errRoute();
    if (route.p_buffer != nullptr) {
        return;
    }
    route.p_previous = sf::err().rdbuf();
    route.p_buffer = std::make_unique<LogLineBuffer>(route.p_previous);
    sf::err().rdbuf(route.p_buffer.get());
}

void restoreSfmlErrors() {
    ErrRoute& route = errRoute();
    if (route.p_buffer == nullptr) {
        return;
    }
    route.p_buffer->flushPending();
    sf::err().rdbuf(route.p_previous);
    route.p_buffer.reset();
    route.p_previous = nullptr;
}

}  // namespace df
