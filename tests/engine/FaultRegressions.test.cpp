// Regressions found by the fault tests, the fuzzers and the sanitizers, each with the smallest
// fixture that shows the fault.

#include "TestSupport.h"
#include "WavInfo.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "replay/ReplayFile.h"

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

class WavHeaderRegression : public testing::TestWithParam<WavCase> {};

// The simulated stream and the device stream both start from readWavInfo. It used to accept files
// that the device decoder refuses (non-PCM extensible files) or opens and never plays (channel
// counts OpenAL has no format for): headless runs then played a song that a real run cannot.
TEST_P(WavHeaderRegression, AcceptsOnlyWhatTheDeviceCanPlay) {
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
    Formats, WavHeaderRegression,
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

// Start-up wrote its lines into the log's buffer, and the game turned flushing on only after it:
// when SFML aborted the process during start-up, the log file was left empty. Every start-up line
// must be in the file by the time it is written; after start-up the flushing is the game's choice.
TEST(StartUpLog, EachLineIsInTheFileAsSoonAsItIsWritten) {
    const dftest::TempDir dir;
    // An unknown key gives a configuration line too, written at the start.
    dftest::writeFile("df-config.txt", dftest::headlessConfigText("no_such_key = 1\n"));
    ASSERT_EQ(df::GM().startUp(), 0);
    // Read behind the log's back: nothing has flushed it since start-up.
    const std::vector<dftest::LogLine> lines = dftest::readLog("test.log");
    const auto has = [&lines](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(), [&start](const dftest::LogLine& l) {
            return l.message.rfind(start, 0) == 0;
        });
    };
    EXPECT_TRUE(has("CONFIG: df-config.txt:7: unknown key 'no_such_key'"));
    EXPECT_TRUE(has("GAME: starting: display headless"));
    EXPECT_FALSE(df::LM().getFlush());
    df::GM().shutDown();
}

// Found by the replay fuzzer: a replay without its end line plays one step past the step of its
// last clock line, and that count overflowed an int when the clock line was at the largest step
// number. Every step now has its clock line, so a line that far on is refused where it stands,
// naming the first step without one, and no count can grow past the lines the file holds.
TEST(ReplayRegression, AStepLineAtTheLargestStepNumberIsRefusedNotOverflowed) {
    const std::string header = "df-replay 1\nframe_time 33\nwindow_chars 80 24\nseed 7\nstart 4\n";
    for (const char* step_line :
         {"2147483645 clock 2\n", "2147483646 clock 2\n", "2147483647 clock 2\n",
          "2147483646 press Left\n", "2147483647 press Left\n", "2147483647 end\n"}) {
        SCOPED_TRACE(step_line);
        df::Replay replay;
        df::Diagnostic error;
        EXPECT_FALSE(df::parseReplay(header + step_line, replay, error));
        EXPECT_EQ(error.line, 6);
        EXPECT_EQ(error.message.rfind("step 0 has no clock line", 0), 0U) << error.message;
    }
}

}  // namespace
