#include "WavInfo.h"

#include "FilePath.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace df {

namespace {

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8U) |
           (static_cast<uint32_t>(p[2]) << 16U) | (static_cast<uint32_t>(p[3]) << 24U);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8U)); }

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// A file with more chunks than this before its data is not one we want to stream.
constexpr int MAX_CHUNKS = 64;
// The sub-format of an extensible file holding plain PCM samples.
constexpr std::array<unsigned char, 16> SUBFORMAT_PCM = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// OpenAL has sample formats for these channel counts only; the device decoder opens a file with
// another count and then never plays it, so the simulated stream refuses it the same way.
bool playableChannels(int channels) {
    return channels == 1 || channels == 2 || channels == 4 || (channels >= 6 && channels <= 8);
}

}  // namespace

bool readWavInfo(const std::string& path, WavInfo& info, std::string& error) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff file_size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::array<unsigned char, 12> riff{};
    if (file_size < 12 || !in.read(reinterpret_cast<char*>(riff.data()), riff.size())) {
        error = file_size == 0 ? "empty file" : "not a WAV file (too short)";
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool have_fmt = false;
    std::streamoff pos = 12;
    for (int chunk = 0; chunk < MAX_CHUNKS && pos + 8 <= file_size; ++chunk) {
        std::array<unsigned char, 8> head{};
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
            break;
        }
        const std::string_view id(reinterpret_cast<const char*>(head.data()), 4);
        const auto size = static_cast<std::streamoff>(le32(head.data() + 4));
        const std::streamoff body = pos + 8;
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
                error = "broken fmt chunk";
                return false;
            }
            const uint16_t format = le16(fmt.data());
            info.channels = le16(fmt.data() + 2);
            info.sample_rate = static_cast<int>(le32(fmt.data() + 4));
            info.bits_per_sample = le16(fmt.data() + 14);
            if (format != FORMAT_PCM && format != FORMAT_EXTENSIBLE) {
                error = "format not supported (not PCM)";
                return false;
            }
            if (format == FORMAT_EXTENSIBLE) {
                // The extension names the real sample format; the device decoder takes only PCM
                // whose valid bits fill the sample container.
                std::array<unsigned char, 24> ext{};
                if (size < 40 || !in.read(reinterpret_cast<char*>(ext.data()), ext.size())) {
                    error = "broken fmt chunk";
                    return false;
                }
                if (!std::equal(SUBFORMAT_PCM.begin(), SUBFORMAT_PCM.end(), ext.begin() + 8)) {
                    error = "format not supported (not PCM)";
                    return false;
                }
                if (le16(ext.data() + 2) != info.bits_per_sample) {
                    error = "format not supported (valid bits differ from the sample size)";
                    return false;
                }
            }
            if (!playableChannels(info.channels) || info.sample_rate < 1 ||
                info.sample_rate > 384000 ||
                (info.bits_per_sample != 8 && info.bits_per_sample != 16 &&
                 info.bits_per_sample != 24 && info.bits_per_sample != 32)) {
                error = "format not supported (channels, rate or sample size)";
                return false;
            }
            have_fmt = true;
        } else if (id == "data") {
            if (!have_fmt) {
                error = "data chunk before fmt chunk";
                return false;
            }
            const std::streamoff present = file_size - body;
            info.truncated = size > present;
            info.data_bytes = info.truncated ? present : size;
            const int64_t frame_bytes =
                static_cast<int64_t>(info.channels) * (info.bits_per_sample / 8);
            info.frames = info.data_bytes / frame_bytes;
            if (info.frames == 0) {
                error = "no audio data";
                return false;
            }
            info.duration_us = info.frames * 1000000 / info.sample_rate;
            return true;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1);
    }
    error = have_fmt ? "no data chunk" : "no fmt chunk";
    return false;
}

}  // namespace df
