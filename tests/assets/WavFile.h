#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assettest {

/// A WAV file as read: its format fields and its samples mixed down to mono in [-1, 1).
struct WavFile {
    std::uint16_t format = 0;     ///< 1 is integer PCM
    std::uint16_t channels = 0;   ///< channel count
    std::uint32_t rate = 0;       ///< frames per second
    std::uint16_t bits = 0;       ///< bits per sample
    std::vector<double> samples;  ///< one value per frame, the channels averaged
    std::string error;            ///< empty when the file was read; else what was wrong
};

/// Reads a RIFF WAV of 16-bit PCM. On failure `error` names the file and the problem, and the
/// data chunk must fit inside the file (a header claiming more than is there is a failure).
[[nodiscard]] WavFile readWav(const std::filesystem::path& path);

}  // namespace assettest
