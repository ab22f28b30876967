#pragma once

#include <cstdio>
#include <string>

namespace df::os {

// What openOutput needs of the system: platform/posix/ and platform/windows/ implement it.

/// An output opened for writing, not yet emptied.
struct RawOutput {
    int fd = -1;           ///< -1 on failure, with the reason in error
    bool regular = false;  ///< a regular file: locked and emptied; anything else is written as is
    std::string error;
};

/// Opens (creating) path for writing without truncating it and without waiting for a reader.
[[nodiscard]] RawOutput openForWriting(const std::string& path);

/// Takes the run's advisory lock on a regular file's descriptor: false when another process
/// holds it (error empty) or the lock failed (error says why).
[[nodiscard]] bool lockForRun(int fd, std::string& error);

/// Empties the file; false with the reason in error.
[[nodiscard]] bool empty(int fd, std::string& error);

void closeOutput(int fd);

[[nodiscard]] std::FILE* streamOf(int fd);

}  // namespace df::os
