#include "platform/FileIdentity.h"
#include "platform/OutputFileOs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace df {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat s {};
    if (path.empty() || ::stat(path.c_str(), &s) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino)};
}

namespace os {

namespace {

/// What a file that cannot be written is, for the message.
std::string refusal(const struct stat& s) {
    if (S_ISFIFO(s.st_mode)) {
        return "is a FIFO (named pipe) that nobody reads; start its reader first";
    }
    if (S_ISSOCK(s.st_mode)) {
        return "is a socket, which cannot be opened as a file";
    }
    return "is a block device, not a file to write";
}

}  // namespace

RawOutput openForWriting(const std::string& path) {
    RawOutput out;
    // Never waits: a FIFO without a reader fails at once (ENXIO) instead of blocking until one
    // comes, and a terminal line does not wait for its carrier. No O_TRUNC: the file is emptied
    // only once its lock is taken, so that a run never empties another run's file.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat s {};
        out.error =
            error == ENXIO && ::stat(path.c_str(), &s) == 0 ? refusal(s) : std::strerror(error);
        return out;
    }
    struct stat s {};
    if (::fstat(fd, &s) != 0 || S_ISBLK(s.st_mode)) {
        out.error = S_ISBLK(s.st_mode) ? refusal(s) : std::strerror(errno);
        ::close(fd);
        return out;
    }
    out.regular = S_ISREG(s.st_mode);
    if (!out.regular) {
        // Opened: from here on writes wait for the reader as they would in a pipeline, rather
        // than fail whenever it is a little behind.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    out.fd = fd;
    return out;
}

bool lockForRun(int fd, std::string& error) {
    // flock's lock belongs to the open file and goes with its last descriptor, so it is held
    // for the run and released however the process ends.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
            return true;  // a file system without locks: written unlocked, as ever
        }
        if (errno != EWOULDBLOCK) {
            error = std::strerror(errno);
        }
        return false;
    }
    return true;
}

bool empty(int fd, std::string& error) {
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void closeOutput(int fd) { (void)::close(fd); }

std::FILE* streamOf(int fd) { return ::fdopen(fd, "wb"); }

}  // namespace os

}  // namespace df
