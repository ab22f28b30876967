#include "platform/LogFallback.h"

#include <atomic>
#include <windows.h>

namespace df {

namespace {

/// Whether the process has a stderr someone can read: a console, a pipe or a file. A GUI
/// program started from Explorer has none.
bool hasStandardError() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(const std::string& utf8) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    }
    return out;
}

}  // namespace

bool goOnWithoutLog(const std::string& path, const std::string& caption) {
    if (hasStandardError()) {
        return false;
    }
    static std::atomic<bool> shown{false};
    if (!shown.exchange(true)) {
        const std::wstring text = L"The log file cannot be created:\n\n" + wide(path) +
                                  L"\n\n(The folder may be read-only.) The game goes on without "
                                  L"a log.";
        MessageBoxW(nullptr, text.c_str(), wide(caption).c_str(),
                    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    }
    return true;
}

}  // namespace df
