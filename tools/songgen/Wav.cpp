/*
 * Lays out a 44-byte WAV header and the samples in one memory buffer, then writes it to disk in a
 * single call. The numbers go through put16 and put32, which store the low byte first as the
 * format requires, whatever the host's byte order.
 */
#include "Wav.h"

#include "Dsp.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace songgen {

namespace {

void put16(unsigned char* out, std::uint32_t v) {
    out[0] = static_cast<unsigned char>(v & 0xFFu);
    out[1] = static_cast<unsigned char>((v >> 8) & 0xFFu);
}

void put32(unsigned char* out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out + 2, v >> 16);
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes(44 + samples.size() * 2);
    unsigned char* out = bytes.data();
    // The dots only hold bytes 4 to 7 until the size is stored there.
    const char* tags = "RIFF....WAVEfmt ";
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = static_cast<unsigned char>(tags[i]);
    }
    // Counts everything after the first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    put32(out + 4, 36 + dataBytes);
    put32(out + 16, 16);
    put16(out + 20, 1);  // PCM
    put16(out + 22, 1);  // mono
    put32(out + 24, static_cast<std::uint32_t>(kSampleRate));
    put32(out + 28, static_cast<std::uint32_t>(kSampleRate) * 2);
    put16(out + 32, 2);   // bytes per frame
    put16(out + 34, 16);  // bits per sample
    out[36] = 'd';
    out[37] = 'a';
    out[38] = 't';
    out[39] = 'a';
    put32(out + 40, dataBytes);
    const std::int16_t* in = samples.data();
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
        put16(out + 44 + 2 * n, static_cast<std::uint16_t>(in[n]));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write error, like a failed open, shows in the test
    // below.
    file.close();
    if (!file) {
        std::fprintf(stderr, "songgen: %s: cannot write the file\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace songgen
