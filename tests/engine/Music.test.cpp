#include "df/Music.h"

#include "TestSupport.h"
#include "df/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Status = sf::SoundSource::Status;

/// Simulated audio on the virtual clock: 10 ms steps, a 55 ms track.
class MusicTest : public dftest::HeadlessEngineTest {
protected:
    void configure(df::Configuration& config) override { config.frame_time = 10; }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        dftest::writeWav("tone.wav", 440, 8000);  // 55 ms
        ASSERT_EQ(df::RM().loadMusic("tone.wav", "tone"), 0);
        m_music = df::RM().getMusic("tone");
        ASSERT_NE(m_music, nullptr);
    }
    df::Music* m_music = nullptr;
};

TEST_F(MusicTest, AOnceThroughTrackStopsWhenItsLengthHasGoneBy) {
    EXPECT_EQ(m_music->getDuration(), 55000);
    EXPECT_EQ(m_music->getStatus(), Status::Stopped);
    m_music->play(false);
    steps(5);  // 50 ms
    EXPECT_EQ(m_music->getStatus(), Status::Playing);
    EXPECT_EQ(m_music->getPlayingOffset(), 50000);
    steps(1);  // 60 ms
    EXPECT_EQ(m_music->getStatus(), Status::Stopped);
    EXPECT_EQ(m_music->getPlayingOffset(), 0);
}

TEST_F(MusicTest, PlayResumesAPausedStreamAndRestartsAPlayingOne) {
    m_music->play(false);
    steps(3);
    m_music->pause();
    EXPECT_EQ(m_music->getStatus(), Status::Paused);
    steps(10);  // paused time does not count
    EXPECT_EQ(m_music->getPlayingOffset(), 30000);
    m_music->pause();  // pausing again changes nothing
    m_music->play(false);
    steps(2);
    EXPECT_EQ(m_music->getPlayingOffset(), 50000);
    m_music->play(false);  // playing: from the beginning
    EXPECT_EQ(m_music->getPlayingOffset(), 0);
    steps(5);
    EXPECT_EQ(m_music->getStatus(), Status::Playing);
    steps(1);
    EXPECT_EQ(m_music->getStatus(), Status::Stopped);
    m_music->play(false);  // stopped: from the beginning
    EXPECT_EQ(m_music->getStatus(), Status::Playing);
    m_music->stop();
    EXPECT_EQ(m_music->getStatus(), Status::Stopped);
}

TEST_F(MusicTest, ALoopingStreamWrapsAndNeverStops) {
    m_music->play(true);
    steps(12);  // 120 ms = 2 × 55 + 10
    EXPECT_EQ(m_music->getStatus(), Status::Playing);
    EXPECT_EQ(m_music->getPlayingOffset(), 10000);
    m_music->pause();
    steps(3);
    m_music->play(true);
    steps(5);
    EXPECT_EQ(m_music->getPlayingOffset(), 5000);
}

struct BadWav {
    const char* name;
    std::string bytes;
    const char* message;
};

class MusicLoadFailure : public dftest::HeadlessEngineTest,
                         public ::testing::WithParamInterface<BadWav> {};

TEST_P(MusicLoadFailure, LeavesTheLabelUndefinedWithOneLogLine) {
    dftest::writeFile("bad.wav", GetParam().bytes);
    const std::size_t before = messages().size();
    EXPECT_EQ(df::RM().loadMusic("bad.wav", "bad"), -1);
    const auto lines = messages();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find("bad.wav"), std::string::npos);
    EXPECT_NE(lines.back().find(GetParam().message), std::string::npos) << lines.back();
    EXPECT_EQ(df::RM().getMusic("bad"), nullptr);
}

/// A mono 16-bit header: RIFF, fmt, then the chunks given (whole, with any pad byte) and the
/// data chunk's header, which promises data_bytes.
std::string wavHeader(uint32_t data_bytes, uint16_t format = 1, uint32_t rate = 8000,
                      const std::string& chunks = "") {
    std::string h = "RIFF";
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            h.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
        }
    };
    put(36 + static_cast<uint32_t>(chunks.size()) + data_bytes, 4);
    h += "WAVEfmt ";
    put(16, 4);
    put(format, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    h += chunks;
    h += "data";
    put(data_bytes, 4);
    return h;
}

/// A LIST chunk of five bytes, odd, as RIFF pads it and as some writers leave it.
const std::string ODD_LIST_UNPADDED("LIST\x05\0\0\0INFOx", 13);
const std::string ODD_LIST_PADDED = ODD_LIST_UNPADDED + '\0';

INSTANTIATE_TEST_SUITE_P(
    Files, MusicLoadFailure,
    ::testing::Values(BadWav{"empty", "", "empty"}, BadWav{"text", "just some text here\n", "WAV"},
                      BadWav{"no_data", wavHeader(0), "no audio data"},
                      BadWav{"float", wavHeader(4, 3) + "abcd", "not supported"},
                      BadWav{"header_only", wavHeader(1000), "no audio data"},
                      // The device decoder steps over a chunk without its pad byte, misses the
                      // data and refuses the file, so the simulated stream must refuse it too.
                      BadWav{"odd_chunk_with_pad_byte",
                             wavHeader(16000, 1, 8000, ODD_LIST_PADDED) + std::string(16000, '\0'),
                             "chunk 'LIST' has an odd size (5 bytes)"},
                      // The device plays these far too fast: three seconds in a tenth of that.
                      BadWav{"three_samples_at_1_hz", wavHeader(6, 1, 1) + std::string(6, '\0'),
                             "sample rate 1 Hz"},
                      BadWav{"just_below_1000_hz",
                             wavHeader(1998, 1, 999) + std::string(1998, '\0'),
                             "sample rate 999 Hz"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MusicTest, ATruncatedTrackLastsAsLongAsItsDataWithOneWarning) {
    // The header promises a second; the file holds 20 ms.
    std::string bytes = wavHeader(16000) + std::string(320, '\0');
    dftest::writeFile("short.wav", bytes);
    ASSERT_EQ(df::RM().loadMusic("short.wav", "short"), 0);
    EXPECT_NE(messages().back().find("truncated"), std::string::npos);
    df::Music* m = df::RM().getMusic("short");
    EXPECT_EQ(m->getDuration(), 20000);
    m->play(false);
    steps(2);
    EXPECT_EQ(m->getStatus(), Status::Stopped);
}

TEST_F(MusicTest, TheDevicesOwnReadingOfChunksAndRatesIsPlayedAtItsLength) {
    // Chunks the device reads past: an even one, and an odd one that its writer left unpadded.
    // 1000 Hz is the lowest rate it plays at the right speed.
    const struct {
        const char* file;
        uint32_t rate;
        std::string chunks;
        int64_t duration;
    } cases[] = {{"even.wav", 8000, std::string("LIST\x06\0\0\0INFOxy", 14), 1000000},
                 {"odd.wav", 8000, ODD_LIST_UNPADDED, 1000000},
                 {"slow.wav", 1000, "", 8000000}};
    for (const auto& c : cases) {
        dftest::writeFile(c.file, wavHeader(16000, 1, c.rate, c.chunks) + std::string(16000, '\0'));
        ASSERT_EQ(df::RM().loadMusic(c.file, c.file), 0) << messages().back();
        EXPECT_EQ(df::RM().getMusic(c.file)->getDuration(), c.duration) << c.file;
    }
}

TEST_F(MusicTest, LabelsAreUniqueAndAMissingOneIsLogged) {
    EXPECT_EQ(df::RM().loadMusic("tone.wav", "tone"), -1);
    EXPECT_EQ(df::RM().getMusic("title music"), nullptr);
    EXPECT_NE(messages().back().find("'title music'"), std::string::npos);
    EXPECT_EQ(df::RM().unloadMusic("tone"), 0);
    EXPECT_EQ(df::RM().unloadMusic("tone"), -1);
}

}  // namespace

namespace {

TEST_F(MusicTest, PlaysAtFullVolumeByDefault) { EXPECT_EQ(m_music->getVolume(), 100.0F); }

class QuietMusicTest : public dftest::HeadlessEngineTest {
protected:
    void configure(df::Configuration& config) override { config.music_volume = 40; }
};

TEST_F(QuietMusicTest, EveryStreamHasTheConfiguredVolume) {
    dftest::writeWav("a.wav", 800);
    dftest::writeWav("b.wav", 800);
    ASSERT_EQ(df::RM().loadMusic("a.wav", "a"), 0);
    ASSERT_EQ(df::RM().loadMusic("b.wav", "b"), 0);
    EXPECT_EQ(df::RM().getMusic("a")->getVolume(), 40.0F);
    EXPECT_EQ(df::RM().getMusic("b")->getVolume(), 40.0F);
}

/// What a stream says after a number of 10 ms steps since the last checkpoint.
struct Checkpoint {
    int steps;
    Status status;
    int64_t offset_us;
};

struct OffsetCase {
    const char* name;
    int audio_offset_ms;
    bool loop;
    int pause_after_step;  ///< pause after this checkpoint (index), resume after the next; -1: none
    std::vector<Checkpoint> checks;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

/// The 55 ms track of MusicTest, with an audio offset in force.
class OffsetMusicTest : public dftest::HeadlessEngineTest,
                        public ::testing::WithParamInterface<OffsetCase> {
protected:
    void configure(df::Configuration& config) override {
        config.frame_time = 10;
        config.audio_offset = GetParam().audio_offset_ms;
    }
};

// A positive offset starts the track that far in, so it ends that much sooner; a negative one
// plays silence first (the position reads 0) and ends that much later. Only a start from the
// beginning moves: a resume goes on where the pause left it, even within the lead-in, and the
// later laps of a loop start at 0.
TEST_P(OffsetMusicTest, StartsByTheOffsetAndEndsAsMuchEarlierOrLater) {
    const OffsetCase& c = GetParam();
    dftest::writeWav("tone.wav", 440, 8000);  // 55 ms
    ASSERT_EQ(df::RM().loadMusic("tone.wav", "tone"), 0);
    df::Music* music = df::RM().getMusic("tone");
    ASSERT_NE(music, nullptr);
    music->play(c.loop);
    for (std::size_t i = 0; i < c.checks.size(); ++i) {
        const Checkpoint& check = c.checks[i];
        steps(check.steps);
        EXPECT_EQ(music->getStatus(), check.status) << "checkpoint " << i;
        EXPECT_EQ(music->getPlayingOffset(), check.offset_us) << "checkpoint " << i;
        if (static_cast<int>(i) == c.pause_after_step) {
            music->pause();
        } else if (c.pause_after_step >= 0 && static_cast<int>(i) == c.pause_after_step + 1) {
            music->play(c.loop);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, OffsetMusicTest,
    testing::Values(
        OffsetCase{"None",
                   0,
                   false,
                   -1,
                   {{0, Status::Playing, 0}, {5, Status::Playing, 50000}, {1, Status::Stopped, 0}}},
        OffsetCase{
            "Earlier",
            20,
            false,
            -1,
            {{0, Status::Playing, 20000}, {3, Status::Playing, 50000}, {1, Status::Stopped, 0}}},
        OffsetCase{"Later",
                   -20,
                   false,
                   -1,
                   {{1, Status::Playing, 0},
                    {2, Status::Playing, 10000},
                    {4, Status::Playing, 50000},
                    {1, Status::Stopped, 0}}},
        // Paused 10 ms into the 20 ms of silence: 10 ms of it are left after the resume.
        OffsetCase{"PausedInTheLeadIn",
                   -20,
                   false,
                   0,
                   {{1, Status::Playing, 0},
                    {5, Status::Paused, 0},
                    {1, Status::Playing, 0},
                    {1, Status::Playing, 10000}}},
        OffsetCase{"ResumedWhereItWas",
                   20,
                   false,
                   0,
                   {{1, Status::Playing, 30000},
                    {3, Status::Paused, 30000},
                    {1, Status::Playing, 40000},
                    {1, Status::Playing, 50000},
                    {1, Status::Stopped, 0}}},
        OffsetCase{
            "LoopsFromZero", 20, true, -1, {{4, Status::Playing, 5000}, {5, Status::Playing, 0}}},
        OffsetCase{"LoopsAfterTheLeadIn",
                   -20,
                   true,
                   -1,
                   {{9, Status::Playing, 15000}, {5, Status::Playing, 10000}}}),
    [](const testing::TestParamInfo<OffsetCase>& param_info) {
        return std::string(param_info.param.name);
    });

}  // namespace
