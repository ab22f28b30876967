#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace df {

// What opening, positioning and cutting files takes differs between the systems: these are
// implemented in platform/posix/ and platform/windows/, as is openFile (FilePath.h).

/// Opens a regular file by name for reading in binary and tells its size. Anything else (missing,
/// unreadable, a directory, a FIFO, a device) gives null with the reason in error ("cannot open",
/// "is a directory", "is a FIFO (named pipe), not a regular file", ...), and is never read from.
std::FILE* openRegularFile(const std::string& path, std::int64_t& size, std::string& error);
/// fseek to a byte offset from the start, and ftell, with 64-bit offsets.
bool seekFile(std::FILE* p_file, std::int64_t offset);
std::int64_t tellFile(std::FILE* p_file);

/// Creates or truncates path for writing in binary, not inherited by child processes. Returns a
/// file descriptor, or -1 with errno set.
int createOutputFile(const std::string& path);
/// Cuts the file open as fd back to size bytes; on a pipe or a device it fails harmlessly.
void truncateOutputFile(int fd, std::int64_t size);

}  // namespace df
