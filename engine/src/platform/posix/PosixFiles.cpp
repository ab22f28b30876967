#include "FilePath.h"
#include "platform/OsFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace df {

namespace {

/// What a file that is not a regular one is, for a message.
const char* describeFileType(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a directory";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO (named pipe), not a regular file";
    }
    if (S_ISCHR(mode)) {
        return "is a character device, not a regular file";
    }
    if (S_ISBLK(mode)) {
        return "is a block device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a regular file";
    }
    return "is not a regular file";
}

}  // namespace

/// Opens a regular file by name. The open does not block: a FIFO opened for reading would wait
/// for a writer. The type is checked on the opened descriptor, so the name cannot be swapped for
/// something else between the check and the reads.
std::FILE* openRegularFile(const std::string& path, std::int64_t& size, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == EISDIR ? "is a directory" : "cannot open";
        return nullptr;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        error = known ? describeFileType(info.st_mode) : "cannot open";
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait anyway; blocking mode is what stdio expects.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::FILE* p_file = ::fdopen(fd, "rb");
    if (p_file == nullptr) {
        ::close(fd);
        error = "cannot open";
        return nullptr;
    }
    size = static_cast<std::int64_t>(info.st_size);
    return p_file;
}

bool seekFile(std::FILE* p_file, std::int64_t offset) {
    return ::fseeko(p_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::int64_t tellFile(std::FILE* p_file) { return static_cast<std::int64_t>(::ftello(p_file)); }

std::FILE* openFile(const std::string& utf8, const char* mode) {
    return std::fopen(utf8.c_str(), mode);
}

int createOutputFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void truncateOutputFile(int fd, std::int64_t size) {
    (void)::ftruncate(fd, static_cast<off_t>(size));
}

}  // namespace df
