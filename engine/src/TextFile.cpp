#include "TextFile.h"

#include "InputFile.h"

#include <array>
#include <cstdint>
#include <utility>

namespace df {

bool readTextFile(const std::string& path, std::size_t max_bytes, std::string& text,
                  std::string& error) {
    text.clear();
    const auto too_large = [&error, max_bytes] {
        error = "larger than " + std::to_string(max_bytes) + " bytes";
        return false;
    };

    InputFile file;
    if (!file.open(path, error)) {
        return false;
    }
    // Refuse an oversized file before reading any of it.
    if (static_cast<std::uint64_t>(file.size()) > max_bytes) {
        return too_large();
    }

    // Read in chunks and stop at the cap: a file can grow between the size check and the read.
    std::string content;
    content.reserve(static_cast<std::size_t>(file.size()));
    std::array<char, std::size_t{16} * 1024> chunk{};
    for (;;) {
        const std::size_t got = file.read(chunk.data(), chunk.size());
        if (got > max_bytes - content.size()) {
            return too_large();
        }
        content.append(chunk.data(), got);
        if (got < chunk.size()) {
            break;
        }
    }
    if (file.failed()) {
        error = "read error";
        return false;
    }
    text = std::move(content);
    return true;
}

}  // namespace df
