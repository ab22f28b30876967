#include "TextFile.h"

#include "FilePath.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace df {

bool readTextFile(const std::string& name, std::size_t max_bytes, std::string& text,
                  std::string& error) {
    const std::filesystem::path path = utf8Path(name);
    text.clear();
    const auto too_large = [&error, max_bytes] {
        error = "larger than " + std::to_string(max_bytes) + " bytes";
        return false;
    };

    std::error_code ec;
    // A directory opens fine as a stream on Linux and only fails at the first read.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    // Refuse an oversized file before reading any of it.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > max_bytes) {
        return too_large();
    }

    // Read in chunks and stop at the cap: special files report size 0, and a file can grow
    // between the size check and the read.
    std::string content;
    if (!ec) {
        content.reserve(static_cast<std::size_t>(size));
    }
    std::array<char, std::size_t{16} * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > max_bytes - content.size()) {
            return too_large();
        }
        content.append(chunk.data(), got);
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    text = std::move(content);
    return true;
}

}  // namespace df
