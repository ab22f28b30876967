#pragma once

#include <cstdio>
#include <string>

namespace df {

/// How an output may be opened when another run holds it.
enum class WhenHeld {
    REFUSE,   ///< fail, saying the file is in use
    SIBLING,  ///< write a sibling file instead: "df.log" gives "df.1.log", "df.2.log", ...
};

/// An output file opened for the run. Regular files are locked (an advisory lock, held until
/// the file is closed: the other runs of the game respect it) before they are truncated, so a
/// run never empties a file another run is writing.
struct OpenedOutput {
    int fd = -1;       ///< -1 when it could not be opened (error says why)
    std::string path;  ///< the file written: the one asked for, or its sibling
    std::string error;
};

/// Opens path (UTF-8) for writing, created or emptied, without ever waiting: a FIFO nobody
/// reads, a socket or a block device is refused with what it is; another device (/dev/null, a
/// terminal) or a FIFO with a reader is written as it is. A regular file locked by another run
/// is refused, or replaced by its first free sibling, as when_held says. platform/posix/ and
/// platform/windows/ implement it.
[[nodiscard]] OpenedOutput openOutput(const std::string& path, WhenHeld when_held);

/// The stdio stream over an opened output's descriptor, which it then owns; null on failure.
[[nodiscard]] std::FILE* outputStream(int fd);

/// The name of the n-th sibling of path (n >= 1): the number goes before the extension.
[[nodiscard]] std::string siblingPath(const std::string& path, int n);

}  // namespace df
