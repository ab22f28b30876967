#include "FilePath.h"

#include <string_view>

namespace df {

std::filesystem::path utf8Path(const std::string& utf8) {
    std::u8string name;
    name.reserve(utf8.size());
    for (const char c : utf8) {
        name.push_back(static_cast<char8_t>(c));
    }
    return {name};
}

std::FILE* openFile(const std::string& utf8, const char* mode) {
#ifdef _WIN32
    const std::string_view narrow(mode);
    const std::wstring wide_mode(narrow.begin(), narrow.end());  // the mode is ASCII
    return _wfopen(utf8Path(utf8).c_str(), wide_mode.c_str());
#else
    return std::fopen(utf8.c_str(), mode);
#endif
}

}  // namespace df
