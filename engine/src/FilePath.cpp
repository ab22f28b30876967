/*
 * Copies the bytes unchanged into a char8_t string, which std::filesystem::path takes as UTF-8.
 */
#include "FilePath.h"

namespace df {

std::filesystem::path utf8Path(const std::string& utf8) {
    std::u8string name;
    name.reserve(utf8.size());
    for (const char c : utf8) {
        name.push_back(static_cast<char8_t>(c));
    }
    return {name};
}

}  // namespace df
