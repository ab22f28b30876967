/*
 * Reads a whole WAV file into memory and walks its chunks until it reaches the sample data, which
 * it decodes to mono doubles. The format chunk has to come before the data chunk, since its
 * channel count sets how the data is split into frames. Each failure returns at once with `error`
 * set, and format fields read by then stay filled in.
 */
#include "WavFile.h"

#include <fstream>

namespace assettest {

namespace {

// Builds a little-endian number from its highest byte down: 44 AC 00 00 becomes 0xAC44, or 44100.
// The caller must make sure that `width` bytes exist from `at` on.
std::uint32_t le(const std::vector<unsigned char>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

}  // namespace

WavFile readWav(const std::filesystem::path& path) {
    WavFile wav;
    // Opened at its end, so that tellg() gives the size of the buffer.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        wav.error = path.string() + ": cannot open";
        return wav;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        wav.error = path.string() + ": cannot read";
        return wav;
    }
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        wav.error = path.string() + ": not a RIFF WAVE file";
        return wav;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop condition keeps `body` within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - body) {
            wav.error = path.string() + ": chunk '" + id + "' runs past the end of the file";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<std::uint16_t>(le(bytes, body, 2));
            wav.channels = static_cast<std::uint16_t>(le(bytes, body + 2, 2));
            wav.rate = le(bytes, body + 4, 4);
            wav.bits = static_cast<std::uint16_t>(le(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.format != 1 || wav.bits != 16 || wav.channels == 0) {
                wav.error = path.string() + ": data before a 16-bit PCM format chunk";
                return wav;
            }
            // Rounds down, dropping an incomplete last frame: 10 bytes of stereo hold 2 frames.
            const std::size_t frames = size / (std::size_t{2} * wav.channels);
            const unsigned char* data = bytes.data() + body;
            wav.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                double sum = 0.0;
                for (std::size_t c = 0; c < wav.channels; ++c) {
                    const unsigned char* p = data + 2 * (f * wav.channels + c);
                    // Going through int16_t restores the sign: 0x8000 becomes -32768 and so -1.0.
                    const auto raw = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
                    sum += static_cast<double>(static_cast<std::int16_t>(raw)) / 32768.0;
                }
                wav.samples[f] = sum / wav.channels;
            }
            return wav;
        }
        // Chunks are padded to an even length: one of 5 bytes moves `at` on by 6.
        at = body + size + (size & 1u);
    }
    wav.error = path.string() + ": no data chunk";
    return wav;
}

}  // namespace assettest
