#include "WavInfo.h"

#include "InputFile.h"
#include "TextFields.h"

#include <algorithm>
#include <array>
#include <string_view>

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
// The device resamples in steps too coarse for very low rates: measured, a 1 Hz file plays in a
// tenth of its length and one at 100 Hz is 3 % off, while from 1000 Hz up a 10 s file ends
// within a step of its length. Lower rates are refused, so both modes agree on every length.
constexpr int MIN_SAMPLE_RATE = 1000;
constexpr int MAX_SAMPLE_RATE = 384000;

// OpenAL has sample formats for these channel counts only; the device decoder opens a file with
// another count and then never plays it, so the simulated stream refuses it the same way.
bool playableChannels(int channels) {
    return channels == 1 || channels == 2 || channels == 4 || (channels >= 6 && channels <= 8);
}

bool readBytes(InputFile& file, unsigned char* data, std::size_t n) {
    return file.read(data, n) == n;
}

struct ChunkHeader {
    std::string_view id;
    int64_t size = 0;
    int64_t body = 0;  ///< offset of the chunk's first byte after its header
    std::array<unsigned char, 8> bytes{};
};

/// The 12-byte RIFF/WAVE preamble.
bool readRiffHeader(InputFile& file, std::string& error) {
    std::array<unsigned char, 12> riff{};
    if (file.size() < 12 || !readBytes(file, riff.data(), riff.size())) {
        error = file.size() == 0 ? "empty file" : "not a WAV file (too short)";
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    return true;
}

bool readChunkHeader(InputFile& file, int64_t pos, ChunkHeader& chunk) {
    if (pos + 8 > file.size() || !file.seek(pos) ||
        !readBytes(file, chunk.bytes.data(), chunk.bytes.size())) {
        return false;
    }
    chunk.id = std::string_view(reinterpret_cast<const char*>(chunk.bytes.data()), 4);
    chunk.size = le32(chunk.bytes.data() + 4);
    chunk.body = pos + 8;
    return true;
}

/// The extension of an extensible format: it names the real sample format, and the device
/// decoder takes only PCM whose valid bits fill the sample container.
bool checkExtension(InputFile& file, int64_t chunk_size, const WavInfo& info, std::string& error) {
    std::array<unsigned char, 24> ext{};
    if (chunk_size < 40 || !readBytes(file, ext.data(), ext.size())) {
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
    return true;
}

/// Channels, rate and sample size that both the device and the simulated stream play alike.
bool checkPlayable(const WavInfo& info, std::string& error) {
    if (info.sample_rate >= 1 && info.sample_rate < MIN_SAMPLE_RATE) {
        error = "format not supported (sample rate " + std::to_string(info.sample_rate) +
                " Hz: the audio device plays rates below " + std::to_string(MIN_SAMPLE_RATE) +
                " Hz at the wrong speed)";
        return false;
    }
    if (!playableChannels(info.channels) || info.sample_rate < 1 ||
        info.sample_rate > MAX_SAMPLE_RATE ||
        (info.bits_per_sample != 8 && info.bits_per_sample != 16 && info.bits_per_sample != 24 &&
         info.bits_per_sample != 32)) {
        error = "format not supported (channels, rate or sample size)";
        return false;
    }
    return true;
}

/// The fmt chunk's fields, refused unless the device can stream them.
bool readFmtChunk(InputFile& file, const ChunkHeader& chunk, WavInfo& info, std::string& error) {
    std::array<unsigned char, 16> fmt{};
    if (chunk.size < 16 || !readBytes(file, fmt.data(), fmt.size())) {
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
    if (format == FORMAT_EXTENSIBLE && !checkExtension(file, chunk.size, info, error)) {
        return false;
    }
    return checkPlayable(info, error);
}

/// How much sample data the data chunk really holds, and so how long the file plays.
bool readDataChunk(const InputFile& file, const ChunkHeader& chunk, WavInfo& info,
                   std::string& error) {
    const int64_t present = file.size() - chunk.body;
    info.truncated = chunk.size > present;
    info.data_bytes = info.truncated ? present : chunk.size;
    const int64_t frame_bytes = static_cast<int64_t>(info.channels) * (info.bits_per_sample / 8);
    info.frames = info.data_bytes / frame_bytes;
    if (info.frames == 0) {
        error = "no audio data";
        return false;
    }
    info.duration_us = info.frames * 1000000 / info.sample_rate;
    return true;
}

}  // namespace

bool readWavInfo(InputFile& file, WavInfo& info, std::string& error) {
    info = WavInfo{};
    if (!file.seek(0) || !readRiffHeader(file, error)) {
        return false;
    }
    bool have_fmt = false;
    // The device decoder steps from a chunk's body straight to body + size, ignoring the pad
    // byte that follows an odd-size chunk in a well-formed file. The chunks are walked the same
    // way, so a file whose data the device cannot find is refused in both modes.
    std::string odd_chunk;
    int64_t pos = 12;
    ChunkHeader chunk;
    for (int count = 0; count < MAX_CHUNKS && readChunkHeader(file, pos, chunk); ++count) {
        if (chunk.id == "data") {
            if (!have_fmt) {
                error = "data chunk before fmt chunk";
                return false;
            }
            return readDataChunk(file, chunk, info, error);
        }
        if (chunk.id == "fmt ") {
            if (!readFmtChunk(file, chunk, info, error)) {
                return false;
            }
            have_fmt = true;
        }
        if (odd_chunk.empty() && (chunk.size & 1) != 0) {
            odd_chunk =
                quoted(chunk.id) + " has an odd size (" + std::to_string(chunk.size) + " bytes)";
        }
        pos = chunk.body + chunk.size;
    }
    if (!odd_chunk.empty()) {
        error = "format not supported: chunk " + odd_chunk +
                " and the audio device cannot find the chunks after its pad byte";
    } else {
        error = have_fmt ? "no data chunk" : "no fmt chunk";
    }
    return false;
}

bool readWavInfo(const std::string& path, WavInfo& info, std::string& error) {
    InputFile file;
    return file.open(path, error) && readWavInfo(file, info, error);
}

}  // namespace df
