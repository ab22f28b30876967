#pragma once

// Checks shared by the fuzz targets. A broken check aborts, which libFuzzer reports as a crash
// and saves the input for.

#include "Diagnostic.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

/// Aborts with the failed condition and its place when cond is false.
#define FUZZ_CHECK(cond)                                \
    do {                                                \
        if (!(cond)) {                                  \
            fuzzcheck::fail(#cond, __FILE__, __LINE__); \
        }                                               \
    } while (false)

namespace fuzzcheck {

/// Longest message a parser may give for one problem: it quotes at most a short piece of the
/// offending text, so a huge bad line cannot flood the log.
inline constexpr std::size_t MAX_MESSAGE_BYTES = 256;

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

/// Lines in text as the parsers count them: each '\n' ends one, and text after the last '\n'
/// is one more.
[[nodiscard]] inline int lineCount(std::string_view text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    return lines;
}

/// A diagnostic names one of the text's lines (or 0, the whole file, where allowed) and says what
/// was wrong in one short line of valid UTF-8 in which every character shows: quoted text has its
/// control characters, invalid bytes and byte-order marks written as \xNN.
inline void checkMessage(const df::Diagnostic& d, int lines, bool line_zero_allowed) {
    FUZZ_CHECK(d.line >= (line_zero_allowed ? 0 : 1));
    FUZZ_CHECK(d.line <= lines);
    FUZZ_CHECK(!d.message.empty());
    FUZZ_CHECK(d.message.size() <= MAX_MESSAGE_BYTES);
    std::u32string decoded;
    FUZZ_CHECK(df::decodeUtf8(d.message, decoded));
    for (const char32_t cp : decoded) {
        FUZZ_CHECK(cp >= 0x20U && !(cp >= 0x7FU && cp <= 0x9FU) && cp != 0xFEFFU);
    }
}

}  // namespace fuzzcheck
