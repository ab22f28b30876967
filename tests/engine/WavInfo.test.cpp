#include "WavInfo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// The bytes of a WAV file, built field by field.
class WavBytes {
public:
    WavBytes& text(const char* s) {
        m_bytes += s;
        return *this;
    }
    WavBytes& u16(unsigned v) {
        m_bytes.push_back(static_cast<char>(v & 0xFFU));
        m_bytes.push_back(static_cast<char>((v >> 8U) & 0xFFU));
        return *this;
    }
    WavBytes& u32(std::uint32_t v) {
        u16(v & 0xFFFFU);
        return u16(v >> 16U);
    }
    WavBytes& raw(const std::vector<unsigned char>& bytes) {
        for (const unsigned char b : bytes) {
            m_bytes.push_back(static_cast<char>(b));
        }
        return *this;
    }
    WavBytes& zeros(std::size_t n) {
        m_bytes.append(n, '\0');
        return *this;
    }
    [[nodiscard]] const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

const std::vector<unsigned char> SUBFORMAT_PCM = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const std::vector<unsigned char> SUBFORMAT_FLOAT = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

constexpr std::uint32_t DATA_BYTES = 4800;  // a multiple of every frame size below

/// A canonical PCM file: 8 kHz, 16-byte fmt chunk.
std::string plainWav(unsigned channels, unsigned bits = 16) {
    const unsigned align = channels * bits / 8;
    return WavBytes()
        .text("RIFF")
        .u32(36 + DATA_BYTES)
        .text("WAVEfmt ")
        .u32(16)
        .u16(1)
        .u16(channels)
        .u32(8000)
        .u32(8000 * align)
        .u16(align)
        .u16(bits)
        .text("data")
        .u32(DATA_BYTES)
        .zeros(DATA_BYTES)
        .bytes();
}

/// An extensible-format file (tag 0xFFFE) with the given valid bits and sub-format.
std::string extensibleWav(unsigned bits, unsigned valid_bits,
                          const std::vector<unsigned char>& subformat) {
    const unsigned align = bits / 8;
    return WavBytes()
        .text("RIFF")
        .u32(60 + DATA_BYTES)
        .text("WAVEfmt ")
        .u32(40)
        .u16(0xFFFE)
        .u16(1)
        .u32(8000)
        .u32(8000 * align)
        .u16(align)
        .u16(bits)
        .u16(22)
        .u16(valid_bits)
        .u32(4)
        .raw(subformat)
        .text("data")
        .u32(DATA_BYTES)
        .zeros(DATA_BYTES)
        .bytes();
}

/// Tag 0xFFFE with only the 16-byte fmt chunk of a plain file: the extension is missing.
std::string extensibleWithoutExtension() {
    std::string bytes = plainWav(1);
    bytes[20] = static_cast<char>(0xFE);
    bytes[21] = static_cast<char>(0xFF);
    return bytes;
}

struct WavCase {
    const char* name;
    std::string bytes;
    const char* refusal;  ///< a substring of the reason, or null when the file is accepted
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

class WavInfoFormats : public testing::TestWithParam<WavCase> {};

// The simulated stream and the device stream both start from readWavInfo. It used to accept files
// that the device decoder refuses (non-PCM extensible files) or opens and never plays (channel
// counts OpenAL has no format for): headless runs then played a song that a real run cannot.
TEST_P(WavInfoFormats, AcceptsOnlyWhatTheDeviceCanPlay) {
    const WavCase& c = GetParam();
    const dftest::TempDir dir;
    dftest::writeFile("track.wav", c.bytes);
    df::WavInfo info;
    std::string error;
    const bool accepted = df::readWavInfo("track.wav", info, error);
    if (c.refusal == nullptr) {
        EXPECT_TRUE(accepted) << error;
        EXPECT_GT(info.duration_us, 0);
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << "reason: " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavInfoFormats,
    testing::Values(
        WavCase{"Mono", plainWav(1), nullptr}, WavCase{"Stereo", plainWav(2), nullptr},
        WavCase{"FourChannels", plainWav(4), nullptr}, WavCase{"SixChannels", plainWav(6), nullptr},
        WavCase{"EightChannels", plainWav(8), nullptr},
        WavCase{"ThreeChannels", plainWav(3), "not supported"},
        WavCase{"FiveChannels", plainWav(5), "not supported"},
        WavCase{"ExtensiblePcm", extensibleWav(16, 16, SUBFORMAT_PCM), nullptr},
        WavCase{"ExtensibleFloat", extensibleWav(32, 32, SUBFORMAT_FLOAT), "not PCM"},
        WavCase{"ExtensibleValidBitsShort", extensibleWav(24, 20, SUBFORMAT_PCM), "valid bits"},
        WavCase{"ExtensibleWithoutExtension", extensibleWithoutExtension(), "broken fmt chunk"}),
    [](const testing::TestParamInfo<WavCase>& param_info) {
        return std::string(param_info.param.name);
    });

}  // namespace
