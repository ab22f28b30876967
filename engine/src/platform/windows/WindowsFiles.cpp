#include "FilePath.h"
#include "platform/OsFiles.h"

#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <string_view>
#include <system_error>
#include <windows.h>

namespace df {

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

bool seekFile(std::FILE* p_file, std::int64_t offset) {
    return _fseeki64(p_file, offset, SEEK_SET) == 0;
}

std::int64_t tellFile(std::FILE* p_file) { return _ftelli64(p_file); }

std::FILE* openFile(const std::string& utf8, const char* mode) {
    const std::string_view narrow(mode);
    const std::wstring wide_mode(narrow.begin(), narrow.end());  // the mode is ASCII
    return _wfopen(utf8Path(utf8).c_str(), wide_mode.c_str());
}

int createOutputFile(const std::string& path) {
    // Binary, or Windows would end each line with CRLF; its handles are not inherited by
    // default, so there is no close-on-exec flag to give.
    return ::_wopen(utf8Path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0644);
}

void truncateOutputFile(int fd, std::int64_t size) { (void)_chsize_s(fd, size); }

}  // namespace df
