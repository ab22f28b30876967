/*
 * Opens output files in an order that matters: open without truncating, lock, and only then empty.
 * openOutput does this for the path asked for and, under WhenHeld::SIBLING, for the names
 * siblingPath makes; it moves on only when another process holds the lock, and other failures end
 * the search at once. outputStream later wraps the descriptor in a stdio stream.
 */
#include "platform/OutputOpen.h"

#include "platform/OutputFileOs.h"

#include <string>

namespace df {

namespace {

/// Siblings tried before giving up: far more runs than anyone starts at once.
constexpr int MAX_SIBLINGS = 99;

}  // namespace

std::string siblingPath(const std::string& path, int n) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    // The search covers the whole path, so this dot may belong to a directory; the comparison with
    // name_at rules that out.
    std::size_t dot = path.rfind('.');
    // "df.log" -> "df.1.log"; ".log", "df" and "dir.d/df" have no extension: "df.1".
    if (dot == std::string::npos || dot <= name_at) {
        dot = path.size();
    }
    return path.substr(0, dot) + "." + std::to_string(n) + path.substr(dot);
}

OpenedOutput openOutput(const std::string& path, WhenHeld when_held) {
    // n = 0 is the path itself, so SIBLING allows 100 attempts and REFUSE one.
    const int tries = when_held == WhenHeld::SIBLING ? MAX_SIBLINGS + 1 : 1;
    for (int n = 0; n < tries; ++n) {
        OpenedOutput out;
        out.path = n == 0 ? path : siblingPath(path, n);
        os::RawOutput raw = os::openForWriting(out.path);
        if (raw.fd < 0) {
            out.error = raw.error;
            return out;
        }
        if (raw.regular) {
            std::string error;
            if (!os::lockForRun(raw.fd, error)) {
                // Closed before the next try, so a long search does not pile up descriptors.
                os::closeOutput(raw.fd);
                if (!error.empty()) {
                    out.error = "cannot lock it: " + error;
                    return out;
                }
                continue;  // another run writes it: leave it whole, try the next sibling
            }
            if (!os::empty(raw.fd, error)) {
                os::closeOutput(raw.fd);
                out.error = error;
                return out;
            }
        }
        out.fd = raw.fd;
        return out;
    }
    OpenedOutput held;
    held.path = path;
    held.error = when_held == WhenHeld::SIBLING
                     ? "it and its siblings up to " + siblingPath(path, MAX_SIBLINGS) +
                           " are in use by other runs"
                     : "it is in use by another run of the game";
    return held;
}

std::FILE* outputStream(int fd) {
    std::FILE* p_file = os::streamOf(fd);
    // The descriptor is closed on failure too, so the caller must not use it again either way.
    if (p_file == nullptr) {
        os::closeOutput(fd);
    }
    return p_file;
}

}  // namespace df
