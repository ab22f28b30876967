#include "InputFile.h"

#ifdef _WIN32
#include <filesystem>
#include <io.h>
#include <system_error>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace df {

namespace {

#ifdef _WIN32

/// Opens a regular file by name. Windows has no FIFOs in the file system, but a name can still
/// reach a device ("CON", "NUL", "\\.\pipe\...") whose reads block or never end: the opened
/// handle must be a disk file.
std::FILE* openRegularFile(const std::string& path, std::int64_t& size, std::string& error) {
    std::error_code ec;
    const std::filesystem::path name = std::filesystem::u8path(path);
    if (std::filesystem::is_directory(name, ec)) {
        error = "is a directory";
        return nullptr;
    }
    std::FILE* p_file = _wfopen(name.c_str(), L"rb");
    if (p_file == nullptr) {
        error = "cannot open";
        return nullptr;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the CRT hands the handle out as an integer
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(p_file)));
    LARGE_INTEGER bytes{};
    if (GetFileType(handle) != FILE_TYPE_DISK || GetFileSizeEx(handle, &bytes) == 0) {
        std::fclose(p_file);
        error = "is a device or a pipe, not a regular file";
        return nullptr;
    }
    size = bytes.QuadPart;
    return p_file;
}

#else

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

#endif

}  // namespace

bool InputFile::open(const std::string& path, std::string& error) {
    m_file.reset();
    m_size = 0;
    std::int64_t size = 0;
    std::FILE* p_file = openRegularFile(path, size, error);
    if (p_file == nullptr) {
        return false;
    }
    m_file.reset(p_file);
    m_size = size;
    return true;
}

std::size_t InputFile::read(void* data, std::size_t n) {
    return m_file ? std::fread(data, 1, n, m_file.get()) : 0;
}

bool InputFile::seek(std::int64_t offset) {
    if (!m_file || offset < 0) {
        return false;
    }
#ifdef _WIN32
    return _fseeki64(m_file.get(), offset, SEEK_SET) == 0;
#else
    return ::fseeko(m_file.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::int64_t InputFile::tell() const {
    if (!m_file) {
        return -1;
    }
#ifdef _WIN32
    return _ftelli64(m_file.get());
#else
    return static_cast<std::int64_t>(::ftello(m_file.get()));
#endif
}

bool InputFile::failed() const { return !m_file || std::ferror(m_file.get()) != 0; }

}  // namespace df
