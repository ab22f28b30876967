#include "FilePath.h"
#include "platform/FileIdentity.h"
#include "platform/OutputFileOs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace df {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // No access asked for, every sharing mode allowed: looking at a file never disturbs a program
    // that has it open. Backup semantics let a folder be opened too.
    HANDLE h = CreateFileW(utf8Path(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) {
        return std::nullopt;
    }
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32U) | info.nFileIndexLow};
}

namespace os {

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

RawOutput openForWriting(const std::string& path) {
    RawOutput out;
    // Binary, or Windows would end each line with CRLF; its handles are not inherited by
    // default. No truncation: the file is emptied only once its lock is taken.
    const int fd = ::_wopen(utf8Path(path).c_str(), O_WRONLY | O_CREAT | O_BINARY, 0644);
    if (fd < 0) {
        out.error = std::strerror(errno);
        return out;
    }
    // Devices (NUL, CON) are written as they are; only files on a disk are locked and emptied.
    out.regular = GetFileType(handleOf(fd)) == FILE_TYPE_DISK;
    out.fd = fd;
    return out;
}

bool lockForRun(int fd, std::string& error) {
    // Windows' locks are mandatory for the bytes they cover: the one locked byte lies far past
    // any content, so that others may still read the file while the run holds it.
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = 0x7fffffffU;
    if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &where) != 0) {
        return true;  // released when the handle closes
    }
    const DWORD code = GetLastError();
    if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
        error = "error " + std::to_string(code);
    }
    return false;
}

bool empty(int fd, std::string& error) {
    if (_chsize_s(fd, 0) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void closeOutput(int fd) { (void)::_close(fd); }

std::FILE* streamOf(int fd) { return ::_fdopen(fd, "wb"); }

}  // namespace os

}  // namespace df
