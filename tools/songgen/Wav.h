#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace songgen {

/// Writes `samples` as a 16-bit PCM mono WAV at 44,100 Hz. Returns false, after one message on
/// stderr naming the file, when it cannot be written.
[[nodiscard]] bool writeWav(const std::filesystem::path& path,
                            const std::vector<std::int16_t>& samples);

}  // namespace songgen
