#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace df {

/// A file name from the configuration or the game, which is UTF-8, as a filesystem path. On
/// Windows a narrow name would be read in the ANSI code page, so every file the engine opens by
/// name goes through here (or through openFile).
std::filesystem::path utf8Path(const std::string& utf8);

/// std::fopen for a UTF-8 file name: the wide-character open on Windows. Files the engine writes
/// use "wb", so their lines end in LF on every system.
std::FILE* openFile(const std::string& utf8, const char* mode);

}  // namespace df
