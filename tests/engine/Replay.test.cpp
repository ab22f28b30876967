/*
 * Runs the engine headless in temporary folders to check that a run recorded to a text replay
 * plays back as the same game. A test sets replay_record, drives the engine from startUp through
 * its steps to shutDown, then starts it again with replay_play and compares the two logs or the
 * file's text. Hand-written replays check how recorded readings, music states and keys are handed
 * out, and which texts make startUp fail. The format tests at the end call the parser and the line
 * writers without starting the engine. GM(), RM(), IM() and LM() are shared by the whole process,
 * so a started engine is shut down before the next startUp.
 */
#include "RandFingerprint.h"
#include "TestSupport.h"
#include "df/Clock.h"
#include "df/EventKeyboard.h"
#include "df/EventStep.h"
#include "df/GameManager.h"
#include "df/InputManager.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/Object.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"
#include "platform/FramePresenter.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Status = sf::SoundSource::Status;

/// A valid header of five lines: 33 ms steps, 80 × 24 cells, seed 7, start 0.
const std::string HEADER = "df-replay 1\nframe_time 33\nwindow_chars 80 24\nseed 7\nstart 0\n";

/// This system's first count rand() values after srand(1), worked out here as the engine does.
std::vector<int64_t> systemRand(std::size_t count) {
    // Reseeds the process-wide generator and leaves it count values on, so a call in the middle of
    // a game would change that game's random values. The callers here use it while building replay
    // text, before startUp.
    std::srand(1);
    std::vector<int64_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(std::rand());
    }
    return values;
}

/// values with the last one changed, so that no generator agreeing on the others gives it.
std::vector<int64_t> withWrongLast(std::vector<int64_t> values) {
    // Counts down by one, or up to 1 from 0, so the result stays in rand()'s range and a replay
    // holding it is refused for differing, not for a number out of range. values must not be
    // empty, since back() needs an element.
    values.back() = values.back() == 0 ? 1 : values.back() - 1;
    return values;
}

/// text with every line ended in CR LF, as a Windows editor saves it.
std::string crlfOf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A last line without its "\n" stays without an end.
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// One space between values and none at either end, as the rand line and the message about a
// differing rand() print them: 1, 2, 3 gives "1 2 3". No values give an empty string.
std::string joined(const std::vector<int64_t>& values) {
    std::string out;
    for (const int64_t v : values) {
        out += (out.empty() ? "" : " ") + std::to_string(v);
    }
    return out;
}

/// Bare clock lines ("N clock", every reading the predicted one) for steps first to last.
std::string clockLines(int first, int last) {
    // Both ends are included, and first greater than last gives an empty string.
    // InputLinesAreInputScriptLines needs that for two inputs in the same step, where it asks for
    // clockLines(0, -1).
    std::string lines;
    for (int s = first; s <= last; ++s) {
        lines += std::to_string(s) + " clock\n";
    }
    return lines;
}

/// Everything a game could depend on, logged each step: the clock, the random generator, keys
/// with the time they were read, and when its song ends. It plays "song.wav" once through from its
/// construction.
class Listener : public df::Object {
public:
    // If the song does not load, m_p_music stays null and the handler leaves out the song's part
    // while it goes on logging ticks and keys.
    Listener() {
        setSolidness(df::SPECTRAL);
        registerInterest(df::STEP_EVENT);
        registerInterest(df::KEYBOARD_EVENT);
        if (df::RM().loadMusic("song.wav", "song") == 0) {
            m_p_music = df::RM().getMusic("song");
            m_p_music->play(false);
        }
    }

    // Each kind of event is turned into log lines holding the values the game read, so a playback
    // that returns one different value shows up as a differing line. Returns 1 for an event it
    // used and 0 for others.
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT) {
            // Exactly one rand() value is drawn per step event, so a wrong seed or one extra draw
            // shifts the numbers in the steps that follow as well.
            df::LM().writeLog("tick %lld rand %d step time %lld",
                              static_cast<long long>(m_clock.split()), std::rand() % 1000,
                              static_cast<long long>(df::GM().getStepTime()));
            // The order of the tests matters: after the end has been seen, getStatus is not called
            // again. Status queries are counted in a replay's music lines, so the recording and
            // the playback must make the same ones in each step.
            if (m_p_music != nullptr && !m_song_ended &&
                m_p_music->getStatus() == Status::Stopped) {
                m_song_ended = true;
                df::LM().writeLog("song ended");
            }
            return 1;
        }
        if (p_e->getType() == df::KEYBOARD_EVENT) {
            const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
            df::LM().writeLog("key %s %d at %lld",
                              std::string(df::Keyboard::keyName(p_key->getKey())).c_str(),
                              static_cast<int>(p_key->getKeyboardAction()),
                              static_cast<long long>(p_key->getTime()));
            // Lets a key end the game from inside. The scripts here press other keys, so their
            // runs end by max_steps, by the test's own step count or by the replay.
            if (p_key->getKey() == df::Keyboard::Q &&
                p_key->getKeyboardAction() == df::KEY_PRESSED) {
                df::GM().setGameOver(true);
            }
            return 1;
        }
        return 0;
    }

private:
    df::Clock m_clock;
    df::Music* m_p_music = nullptr;
    // Keeps "song ended" to one line. Without it the line would come again in each later step, as
    // a song played once stays stopped.
    bool m_song_ended = false;
};

/// Starts the engine with config, makes the listener, runs until game over and shuts down.
/// before_run is called after the listener is made, before the first step.
void runListener(const df::Configuration& config, const std::function<void()>& before_run = {}) {
    // A failed ASSERT leaves only this helper and the calling test goes on, so the log is printed
    // here, where the cause can still be read beside the failure.
    ASSERT_EQ(df::GM().startUp(config), 0) << dftest::readFile(config.log_file);
    df::LM().setFlush(true);
    // Made only after startUp, because its constructor already loads and plays the song and
    // registers for events.
    new Listener;
    if (before_run) {
        before_run();
    }
    df::GM().run();
    df::GM().shutDown();
}

/// The message of the log's one "GAME: shut down after N steps" line.
std::string shutDownLine(const std::string& path) {
    // rfind with position 0 looks only at the start of the message. Without a match the result is
    // empty, so two logs that both lack the line compare equal; the callers therefore also compare
    // with the expected text. A second match fails the test but does not stop it.
    std::string found;
    for (const std::string& m : dftest::logMessages(path)) {
        if (m.rfind("GAME: shut down", 0) == 0) {
            EXPECT_TRUE(found.empty()) << "two shut-down lines in " << path;
            found = m;
        }
    }
    return found;
}

/// The lines of text.
std::vector<std::string> linesOf(const std::string& text) {
    // The "\n" is dropped from each line, so whoever puts a text together again must add it. A
    // last line without its end is still returned, and empty text gives no lines. A CR before the
    // "\n" would stay in the line.
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// The log has its own name so that a recording's log is still there to compare with after the
// playback.
df::Configuration playConfig(const std::string& replay, const std::string& log) {
    df::Configuration c = dftest::headlessConfig();
    c.replay_play = replay;
    c.log_file = log;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Recording and playing real-clock runs.

/// A scripted headless run on the real clock with 5 ms steps, recorded: keys from a script and
/// from pushKey, a 60 ms song, the seed from the time, stopped by max_steps.
class ReplayRoundTrip : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so each has its own fresh recording with its own seed
    // and uneven clock times; the tests may compare a playback only with record.log of the same
    // test. The folder is made first because the files that follow have relative names.
    void SetUp() override {
        m_dir = std::make_unique<dftest::TempDir>();
        dftest::writeWav("song.wav", 60, 1000);
        dftest::writeFile("keys.txt",
                          "3 press A\n3 press Left\n5 release A\n9 release Left\n14 press Space\n"
                          "14 release Space\n");
        df::Configuration c = dftest::headlessConfig();
        c.clock = df::Configuration::ClockMode::REAL;
        // At 5 ms a step the 60 ms song is over after about 12 steps, well before the run stops,
        // so its end falls inside the recording.
        c.frame_time = 5;
        c.random_seed = 0;
        c.input_script = "keys.txt";
        // A limit of 30 ends the run as "shut down after 31 steps", the number the tests below
        // expect.
        c.max_steps = 30;
        c.replay_record = "run.replay";
        c.log_file = "record.log";
        // B for step 11 is not in keys.txt, so it shows that keys from pushKey reach the recording
        // as well. It is pushed from before_run because the input manager must have been started.
        runListener(c, [] { df::IM().pushKey(11, df::Keyboard::B, df::KEY_PRESSED); });
    }
    void TearDown() override { m_dir.reset(); }

    // frame_time must be the recorded 5, as startUp refuses a replay made with another one. The
    // script, the seed and max_steps are left unset on purpose, so that keys, random values and
    // the end can come only from the replay.
    static df::Configuration replayConfig() {
        df::Configuration c = playConfig("run.replay", "replay.log");
        c.frame_time = 5;
        return c;
    }

    /// Plays text, a replay written as file, the way the recording is played.
    static void playReplayText(const std::string& file, const std::string& text) {
        // Each call logs to replay.log again, so a caller that plays several texts must check the
        // log before the next call.
        dftest::writeFile(file, text);
        df::Configuration c = replayConfig();
        c.replay_play = file;
        runListener(c);
    }

    std::unique_ptr<dftest::TempDir> m_dir;
};

// The main promise: a run with uneven real clock times, timed keys, random values and a song gives
// the same game lines when played back from its file. The first half only proves that the
// recording holds all of these, since a run without them would pass for nothing.
TEST_F(ReplayRoundTrip, ReproducesTheGameLinesWithTheirStepsAndTimes) {
    const std::vector<std::string> recorded = dftest::gameLines("record.log");
    // The premise: the clock was the real one, so the ticks are not whole steps.
    bool uneven = false;
    for (const dftest::LogLine& l : dftest::readLog("record.log")) {
        // Ticks are in microseconds, so a 5 ms step is 5000: "tick 10000" leaves 0 and "tick
        // 10120" leaves 120, which no clock of whole steps would give. The + 5 skips the word
        // "tick " before the number.
        if (l.message.rfind("tick ", 0) == 0 && std::atoll(l.message.c_str() + 5) % 5000 != 0) {
            uneven = true;
        }
    }
    ASSERT_TRUE(uneven) << "every tick was a whole number of steps: was the clock real?";
    const std::vector<std::string> messages = dftest::logMessages("record.log");
    ASSERT_NE(std::find(messages.begin(), messages.end(), "song ended"), messages.end())
        << "the song's end is part of what the replay must reproduce";
    // One tick line for each of the 31 steps, and 8 more: six scripted key lines, the pushed B and
    // "song ended".
    ASSERT_GE(recorded.size(), 31U * 1U + 8U) << dftest::readFile("record.log");

    runListener(replayConfig());
    EXPECT_EQ(dftest::gameLines("replay.log"), recorded) << dftest::readFile("run.replay");
    EXPECT_EQ(shutDownLine("replay.log"), shutDownLine("record.log"));
    // The number is checked as well as the equality above, since two logs without the line would
    // both give an empty string.
    EXPECT_EQ(shutDownLine("replay.log"), "GAME: shut down after 31 steps");
}

// The seed comes from the time and differs from run to run, so it is read out of the file and
// compared with what a playback reports after startUp. No step has to run for that.
TEST_F(ReplayRoundTrip, RecordsTheSeedInForceAndPlaysWithIt) {
    const std::vector<std::string> lines = linesOf(dftest::readFile("run.replay"));
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(lines[0], "df-replay 1");
    // Stays 0 when the file has no seed line, which the check for a value above 0 then catches.
    int64_t recorded_seed = 0;
    for (const std::string& l : lines) {
        if (l.rfind("seed ", 0) == 0) {
            recorded_seed = std::atoll(l.c_str() + 5);
        }
    }
    EXPECT_GT(recorded_seed, 0) << "random_seed 0 seeds with the time, which is recorded";
    ASSERT_EQ(df::GM().startUp(replayConfig()), 0);
    EXPECT_EQ(df::GM().getSeed(), recorded_seed);
    df::GM().shutDown();
}

// Each step must have one clock line, even one that lists nothing, because the parser refuses a
// gap in them.
TEST_F(ReplayRoundTrip, RecordsEveryStepAndTheEnd) {
    std::vector<int> clock_steps;
    std::string last;
    for (const std::string& l : linesOf(dftest::readFile("run.replay"))) {
        std::istringstream fields(l);
        int step = -1;
        std::string verb;
        // Header and comment lines do not start with a number, so the first read fails and they
        // are passed over. Input and music lines do parse but have another verb.
        if (fields >> step >> verb && verb == "clock") {
            clock_steps.push_back(step);
        }
        last = l;
    }
    std::vector<int> expected;
    for (int s = 0; s <= 31; ++s) {
        expected.push_back(s);  // 31 steps, then the shut-down's readings
    }
    EXPECT_EQ(clock_steps, expected);
    EXPECT_EQ(last, "31 end");
    // The pushed key is recorded with the scripted ones.
    EXPECT_NE(dftest::readFile("run.replay").find("\n11 press B\n"), std::string::npos);
}

TEST_F(ReplayRoundTrip, StopsAtTheRecordedEndWithoutMaxSteps) {
    df::Configuration c = replayConfig();
    // A premise of the test: with no limit set in the configuration, only the replay's end line
    // can stop the run.
    ASSERT_EQ(c.max_steps, 0);
    runListener(c);
    EXPECT_EQ(shutDownLine("replay.log"), "GAME: shut down after 31 steps");
}

TEST_F(ReplayRoundTrip, ARecordingCutShortPlaysUpToWhereItStopped) {
    // As if the run had died in step 21: the file holds everything up to step 20's clock line.
    std::string cut;
    for (const std::string& l : linesOf(dftest::readFile("run.replay"))) {
        std::istringstream fields(l);
        int step = -1;
        // Header lines fail the number read and are kept. The first line of a step past 20 ends
        // the copy, so the end line is lost too.
        if (fields >> step && step > 20) {
            break;
        }
        cut += l + "\n";
    }
    playReplayText("cut.replay", cut);
    // Without an end line a replay runs through the step after its last clock line: with step 20
    // as the last one, step 21 is still played and the count reaches 22.
    EXPECT_EQ(shutDownLine("replay.log"), "GAME: shut down after 22 steps");
    // Compared up to step 20 only, since step 21's recorded readings and input were cut away and
    // its clock is predicted instead.
    EXPECT_EQ(dftest::gameLines("replay.log", 20), dftest::gameLines("record.log", 20));
}

TEST_F(ReplayRoundTrip, PlaysTheSameWithCrlfLineEnds) {
    // A replay saved by a Windows editor: every line ends in CR LF.
    std::string crlf;
    for (const std::string& l : linesOf(dftest::readFile("run.replay"))) {
        crlf += l + "\r\n";
    }
    playReplayText("crlf.replay", crlf);
    EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines("record.log"));
    EXPECT_EQ(shutDownLine("replay.log"), "GAME: shut down after 31 steps");
}

// Covers the values written and the playback of a file without them. The refusal of differing
// values is covered by the rand cases of FailsStartUpNamingTheFileAndLine.
TEST_F(ReplayRoundTrip, RecordsThisSystemsRandValuesAndPlaysOnlyWhereTheyMatch) {
    const std::string text = dftest::readFile("run.replay");
    EXPECT_NE(text.find("\n" + df::replayRandLine(df::randFingerprint())), std::string::npos)
        << text;
    // The same file without its rand line, as written before the line existed, still plays.
    std::string old;
    for (const std::string& l : linesOf(text)) {
        // Drops just the rand line and leaves the order of the others as it was.
        if (l.rfind("rand ", 0) != 0) {
            old += l + "\n";
        }
    }
    playReplayText("old.replay", old);
    EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines("record.log"));
}

TEST_F(ReplayRoundTrip, PlaysARandLineWithFewerOrMoreOfThisSystemsValues) {
    const std::string text = dftest::readFile("run.replay");
    // A rand line may hold from 1 to 16 values, and a playback compares as many as the line gives.
    // Both limits are tried, with two counts in between.
    for (const std::size_t count :
         {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{16}}) {
        SCOPED_TRACE(count);
        std::string edited;
        for (const std::string& l : linesOf(text)) {
            // replayRandLine ends its line itself, whereas a line from linesOf needs its "\n" put
            // back.
            edited += l.rfind("rand ", 0) == 0 ? df::replayRandLine(systemRand(count)) : l + "\n";
        }
        playReplayText("edited.replay", edited);
        EXPECT_EQ(dftest::gameLines("replay.log"), dftest::gameLines("record.log"));
        EXPECT_EQ(shutDownLine("replay.log"), "GAME: shut down after 31 steps");
    }
}

// ---------------------------------------------------------------------------------------------
// The file the recorder writes.

TEST(ReplayRecording, WritesTheHeaderInputClockAndMusicLinesAsTheyHappen) {
    // Compares the exact text of the file twice, in the middle of the run and after shut-down, so
    // a change in the writers' wording or line order shows here. Steps are 33 ms, so the 100 ms
    // song still plays at step 3 (99 ms) and is stopped at step 4 (132 ms).
    const dftest::TempDir dir;
    dftest::writeWav("song.wav", 100, 1000);  // 100 ms: stopped from step 4 on (132 ms)
    dftest::writeFile("keys.txt", "1 press A\n2 release A\n");
    df::Configuration c = dftest::headlessConfig();
    c.input_script = "keys.txt";
    c.replay_record = "v.replay";
    ASSERT_EQ(df::GM().startUp(c), 0);
    new Listener;
    df::GM().step();
    df::GM().step();
    // Two steps of 33 ms make 66000 microseconds. The query itself is recorded: it is made after
    // step() has counted to 2, so it appears as step 2's first line, and that step has no clock
    // line yet because it is still open.
    EXPECT_EQ(df::RM().getMusic("song")->getPlayingOffset(), 66000);
    // Flushed as it goes: the steps so far are in the file before shut-down. The virtual clock
    // reads its predicted time throughout, so its clock lines list nothing, and a scripted key
    // is read at its step's start: at 0.
    EXPECT_EQ(dftest::readFile("v.replay"),
              "df-replay 1\n"
              "# A df replay: play it with replay_play = <this file> in df-config.txt.\n"
              "frame_time 33\nwindow_chars 80 24\nseed 1\nstart 0\n" +
                  df::replayRandLine(df::randFingerprint()) +
                  "0 music 0 open 100000\n"
                  "0 clock\n"
                  "1 press A\n"
                  "1 at 0\n"
                  "1 clock\n"
                  "2 music 0 offset 66000\n");
    // Goes on to a count of 5. What shut-down reads then stands under step 5, which gives the last
    // clock line and the end line.
    while (df::GM().getStepCount() < 5) {
        df::GM().step();
    }
    df::GM().shutDown();
    const std::string text = dftest::readFile("v.replay");
    // Starts at step 2, since the lines before it were compared above. The 0 after "stopped" means
    // that no status query of step 4 came before the change.
    EXPECT_EQ(text.substr(text.find("2 music")),
              "2 music 0 offset 66000\n"
              "2 release A\n"
              "2 at 0\n"
              "2 clock\n"
              "3 clock\n"
              "4 music 0 stopped 0\n"
              "4 clock\n"
              "5 clock\n"
              "5 end\n");
}

// The offset in force is part of the run: the simulated song starts 40 ms late, so it is first
// seen stopped a step later than without it, and a replay plays back with the same offset.
TEST(ReplayRecording, RecordsTheAudioOffsetInForceAndPlaysBackWithIt) {
    const dftest::TempDir dir;
    dftest::writeWav("song.wav", 100, 1000);  // 100 ms, heard from 40 ms: stopped at step 5
    df::Configuration c = dftest::headlessConfig();
    // With -40 the song is heard from 40 to 140 ms. Step 4 is at 132 ms and still finds it
    // playing; step 5, at 165 ms, is the first to find it stopped. With offset 0 that would be
    // step 4.
    c.audio_offset = -40;
    c.replay_record = "v.replay";
    c.log_file = "record.log";
    ASSERT_EQ(df::GM().startUp(c), 0);
    new Listener;
    while (df::GM().getStepCount() < 6) {
        df::GM().step();
    }
    df::GM().shutDown();
    const std::string text = dftest::readFile("v.replay");
    // Also fixes the place of the line: after the rand line, as the last one of the header,
    // directly before step 0's first line.
    EXPECT_NE(text.find("\nstart 0\n" + df::replayRandLine(df::randFingerprint()) +
                        "audio_offset -40\n0 music 0 open 100000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n5 music 0 stopped 0\n"), std::string::npos) << text;

    df::Configuration play = playConfig("v.replay", "replay.log");
    play.audio_offset = 300;  // the player's own setting gives way to the recorded one
    ASSERT_EQ(df::GM().startUp(play), 0);
    // The recorded value is put into the running configuration by startUp, so it can be checked
    // without playing a step.
    EXPECT_EQ(df::GM().getConfiguration().audio_offset, -40);
    df::GM().shutDown();
    df::Configuration old = playConfig("old.replay", "replay.log");
    // Joins the text before the audio_offset line to the text from the first step line on, which
    // removes that one line only. Such a replay plays with offset 0 and not with the player's 300.
    dftest::writeFile("old.replay", text.substr(0, text.find("audio_offset")) +
                                        text.substr(text.find("0 music 0 open")));
    old.audio_offset = 300;
    ASSERT_EQ(df::GM().startUp(old), 0);
    EXPECT_EQ(df::GM().getConfiguration().audio_offset, 0) << "a replay without the line";
    df::GM().shutDown();
}

TEST(ReplayRecording, SeedsWithTheTimeWhenToldToLeaveTheSeedAlone) {
    const dftest::TempDir dir;
    df::Configuration c = dftest::headlessConfig();
    // -1 asks for the generator to be left as it is, which a replay could not repeat. A recorded
    // run takes a seed from the time instead, writes it into the file and says so in the log.
    c.random_seed = -1;
    c.replay_record = "s.replay";
    ASSERT_EQ(df::GM().startUp(c), 0);
    const int64_t seed = df::GM().getSeed();
    df::GM().shutDown();
    EXPECT_GT(seed, 0);
    EXPECT_NE(dftest::readFile("s.replay").find("\nseed " + std::to_string(seed) + "\n"),
              std::string::npos);
    bool noted = false;
    for (const std::string& m : dftest::logMessages("test.log")) {
        noted = noted || m.rfind("REPLAY: random_seed -1", 0) == 0;
    }
    EXPECT_TRUE(noted);
}

TEST(ReplayRecording, AFileThatCannotBeWrittenFailsStartUp) {
    const dftest::TempDir dir;
    df::Configuration c = dftest::headlessConfig();
    c.replay_record = "no/such/folder/r.replay";
    // The failure must come at startUp, before any step is played. The test still calls shutDown
    // after it, as the next test starts the same managers again.
    EXPECT_EQ(df::GM().startUp(c), -1);
    df::GM().shutDown();
    // The message must be the log's first. at(0) makes an empty log fail the test with an
    // exception, where [0] would be undefined. The end of the text is the system's own message for
    // a missing folder.
    EXPECT_EQ(dftest::logMessages("test.log").at(0),
              "REPLAY: no/such/folder/r.replay: cannot write the replay: No such file or "
              "directory");
}

// ---------------------------------------------------------------------------------------------
// What a replay plays back.

TEST(ReplayPlayback, ReturnsTheRecordedReadingsInOrderAndPredictsUnlistedSteps) {
    // The numbers of a clock line are differences: the first from the step's predicted start, each
    // later one from the reading before. Step 0 starts at 1000000, so "5 7" reads 1000005 and then
    // 1000012. The next step is predicted one frame after the first reading, at 1033005. Step 2 is
    // predicted at 1066005, and its -100 gives 1065905.
    const dftest::TempDir dir;
    dftest::writeFile("r.replay",
                      "df-replay 1\nframe_time 33\nwindow_chars 80 24\nseed 7\nstart 1000000\n"
                      "0 clock 5 7\n"
                      "1 clock\n"
                      "2 clock -100\n"
                      "3 clock\n"
                      "3 end\n");
    ASSERT_EQ(df::GM().startUp(playConfig("r.replay", "test.log")), 0);
    EXPECT_EQ(df::GM().getTime(), 1000005);
    // Another thread's reading is not the game's: it neither takes nor changes the next one.
    int64_t other = 0;
    // Joined at once, so other is written before it is compared and the order of the readings
    // stays fixed.
    std::thread([&other] { other = df::GM().getTime(); }).join();
    EXPECT_EQ(other, 1000005);
    EXPECT_EQ(df::GM().getTime(), 1000012);
    EXPECT_EQ(df::GM().getTime(), 1000012) << "past the listed readings the last one repeats";
    df::GM().step();
    EXPECT_EQ(df::GM().getTime(), 1033005) << "a step listing nothing reads one frame on";
    df::GM().step();
    EXPECT_EQ(df::GM().getTime(), 1065905);
    EXPECT_EQ(df::GM().getTimeSinceStartUp(), 65905);
    df::LM().writeLog("late");
    // The third step reaches "3 end", and the replay itself sets game over.
    df::GM().step();
    EXPECT_TRUE(df::GM().getGameOver()) << "three steps were recorded";
    df::GM().shutDown();
    const std::vector<dftest::LogLine> log = dftest::readLog("test.log");
    bool found = false;
    for (const dftest::LogLine& l : log) {
        if (l.message == "late") {
            found = true;
            EXPECT_EQ(l.step, 2);
            // The log's time counts whole steps, 2 times 33 ms, and not the clock's reading of
            // 0.065905 s; the small tolerance tells the two apart.
            EXPECT_NEAR(l.seconds, 0.066, 1e-9);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ReplayPlayback, AWatchedRunShowsFramesBetweenTheStepsAsALiveOneDoes) {
    // Both replay clocks pass the window's frame presenter on to the pacing clock they wrap.
    class PacingSpy final : public df::TimeSource {
    public:
        // Holds a reference to the test's pointer, because the platform owns the spy and wrapTime
        // puts a wrapper around it. The test can then see what arrived without reaching the spy
        // again.
        explicit PacingSpy(df::FramePresenter*& p_given) : m_p_given(p_given) {}
        int64_t now() override { return 0; }
        void endStep(int64_t /*frame_us*/) override {}
        bool setFramePresenter(df::FramePresenter* p_presenter) override {
            m_p_given = p_presenter;
            return true;
        }

    private:
        df::FramePresenter*& m_p_given;
    };
    // Only the address of this object matters: the test checks that the same pointer comes out at
    // the wrapped clock.
    class NoFrames final : public df::FramePresenter {
    public:
        void presentUntil(int64_t /*start*/, int64_t /*step*/, int64_t /*deadline*/) override {}
    } presenter;
    df::Replay replay;
    df::Diagnostic error;
    ASSERT_TRUE(df::parseReplay(HEADER + clockLines(0, 2) + "2 end\n", replay, error));
    const dftest::TempDir dir;
    df::Configuration config;
    config.replay_record = "out.replay";
    std::string why;
    // The player and the recorder go through the same check, as both wrap the platform's time
    // source. makeReplayRecorder may fail and return null, and why then holds the reason.
    std::unique_ptr<df::ReplaySession> sessions[] = {df::makeReplayPlayer("r.replay", replay),
                                                     df::makeReplayRecorder(config, why)};
    for (const std::unique_ptr<df::ReplaySession>& p_session : sessions) {
        ASSERT_NE(p_session, nullptr) << why;
        // Declared before platform, so it outlives the spy that refers to it.
        df::FramePresenter* p_given = nullptr;
        df::Platform platform;
        platform.time = std::make_unique<PacingSpy>(p_given);
        p_session->wrapTime(platform);
        EXPECT_TRUE(platform.time->setFramePresenter(&presenter));
        EXPECT_EQ(p_given, &presenter);
    }
}

// The recorded values are chosen to differ from what the 40 ms file would give: a length of 41500
// instead of 40000 microseconds, an offset of 123 at step 3 and an end in step 5. A value taken
// from the simulated song would therefore fail.
TEST(ReplayPlayback, MusicReportsTheRecordedStatusOffsetAndLengthNotTheSimulatedOnes) {
    const dftest::TempDir dir;
    dftest::writeWav("song.wav", 40, 1000);  // simulated, it would stop in step 2
    dftest::writeFile("r.replay", HEADER + "0 music 0 open 41500\n" + clockLines(0, 2) +
                                      "3 music 0 offset 123\n" + clockLines(3, 4) +
                                      "5 music 0 stopped 1\n" + clockLines(5, 7) + "7 end\n");
    ASSERT_EQ(df::GM().startUp(playConfig("r.replay", "test.log")), 0);
    ASSERT_EQ(df::RM().loadMusic("song.wav", "song"), 0);
    df::Music* p_music = df::RM().getMusic("song");
    p_music->play(false);
    EXPECT_EQ(p_music->getDuration(), 41500);
    std::vector<std::string> seen;
    while (!df::GM().getGameOver()) {
        std::string s = std::to_string(df::GM().getStepCount()) + ":";
        // The replay lists an offset only for step 3, so it is asked for only there.
        if (df::GM().getStepCount() == 3) {
            s += std::to_string(p_music->getPlayingOffset()) + ":";
        }
        // Two queries a step: the recorded change applies at the second query of step 5.
        s += p_music->getStatus() == Status::Playing ? "P" : "S";
        s += p_music->getStatus() == Status::Playing ? "P" : "S";
        seen.push_back(s);
        df::GM().step();
    }
    df::GM().shutDown();
    // Seven entries, for counts 0 to 6: the seventh step reaches "7 end" and leaves the loop. "5
    // music 0 stopped 1" lets one query of step 5 pass before the change, hence "PS", and the
    // status then holds for step 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:PP", "1:PP", "2:PP", "3:123:PP", "4:PP", "5:PS",
                                              "6:SS"}));
}

TEST(ReplayPlayback, DeliversTheRecordedInputAndIgnoresTheInputScript) {
    const dftest::TempDir dir;
    // Were the script still read, Z would be down from step 0 and the check inside the loop would
    // fail.
    dftest::writeFile("keys.txt", "0 press Z\n");
    dftest::writeFile("r.replay", HEADER + "0 clock\n1 press Left\n1 clock\n2 focus-lost\n" +
                                      "2 clock\n3 release Left\n3 close\n" + clockLines(3, 9) +
                                      "9 end\n");
    df::Configuration c = playConfig("r.replay", "test.log");
    c.input_script = "keys.txt";
    ASSERT_EQ(df::GM().startUp(c), 0);
    std::vector<std::string> held;
    while (!df::GM().getGameOver()) {
        df::GM().step();
        held.emplace_back(df::IM().isKeyDown(df::Keyboard::LEFTARROW) ? "down" : "up");
        EXPECT_FALSE(df::IM().isKeyDown(df::Keyboard::Z));
    }
    df::GM().shutDown();
    // The close in step 3 ends the run, before the recorded end.
    EXPECT_EQ(held, (std::vector<std::string>{"up", "down", "up", "up"}));
    bool noted = false;
    for (const std::string& m : dftest::logMessages("test.log")) {
        noted = noted || m == "REPLAY: input_script is ignored: the input comes from the replay";
    }
    EXPECT_TRUE(noted);
}

/// Keeps the time of every press and release it receives, by key name.
class KeyTimes : public df::Object {
public:
    // Keeps a reference to the caller's vector, which must live until shutDown; the test declares
    // it outside the object and shuts the engine down before it goes out of scope.
    explicit KeyTimes(std::vector<std::string>& out) : m_out(out) {
        setSolidness(df::SPECTRAL);
        registerInterest(df::KEYBOARD_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
        // KEY_DOWN tells that a key is held, not that it was pressed or released. Counting it
        // would add entries that the replay has no line for.
        if (p_key == nullptr || p_key->getKeyboardAction() == df::KEY_DOWN) {
            return 0;
        }
        m_out.push_back(std::string(df::Keyboard::keyName(p_key->getKey())) + "@" +
                        std::to_string(p_key->getTime()));
        return 1;
    }

private:
    std::vector<std::string>& m_out;
};

// The body follows HEADER, so times count from start 0 in steps of 33 ms.
struct StampCase {
    const char* name;
    std::string body;  ///< the replay's steps
    // In the order of delivery, each as key name, "@" and the time in microseconds.
    std::vector<std::string> times;
    // Whether the log must say that the keys count as read at the start of their steps, which is
    // due only when the replay has no at lines.
    bool whole_steps_noted;
};

// A key's time is its step's predicted start plus its at line; without at lines (a file from
// before they were kept) the step's start itself, and the log says so once.
TEST(ReplayPlayback, KeysCarryTheirRecordedTimes) {
    // Step 1 is predicted at 33000, so -1500 gives 31500 and 250 gives 33250; the step's own
    // reading of 33040 plays no part in that. It does move step 2's predicted start to 66040, and
    // 7 more makes 66047. Without at lines the keys get 33000 and 66040.
    const std::vector<StampCase> cases = {
        {"with times",
         "0 clock\n1 press Left\n1 at -1500\n1 press A\n1 at 250\n1 clock 40\n"
         "2 release Left\n2 at 7\n2 clock\n3 end\n",
         {"Left@31500", "A@33250", "Left@66047"},
         false},
        {"without times",
         "0 clock\n1 press Left\n1 press A\n1 clock 40\n2 release Left\n"
         "2 clock\n3 end\n",
         {"Left@33000", "A@33000", "Left@66040"},
         true},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        const dftest::TempDir dir;
        dftest::writeFile("r.replay", HEADER + c.body);
        ASSERT_EQ(df::GM().startUp(playConfig("r.replay", "test.log")), 0);
        std::vector<std::string> times;
        new KeyTimes(times);
        df::GM().run();
        df::GM().shutDown();
        EXPECT_EQ(times, c.times);
        int noted = 0;
        for (const std::string& m : dftest::logMessages("test.log")) {
            // Counted and not just looked for, so a note for each key, where one for the whole
            // replay is wanted, would fail.
            noted +=
                m.find("its keys count as read at the start of their steps") != std::string::npos
                    ? 1
                    : 0;
        }
        EXPECT_EQ(noted, c.whole_steps_noted ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Replays that cannot be played: start-up fails with one log line naming the file and the line.

struct CorruptCase {
    const char* name;
    std::string text;  ///< the replay file
    // Changes the configuration after the replay has been set. It must not be empty, as calling an
    // empty std::function throws, so cases without a change use none.
    std::function<void(df::Configuration&)> tweak;
    // Compared as a beginning only, so a case may leave out the rest of a message, such as the
    // system's reason for a missing file.
    std::string expected;  ///< the start of the REPLAY line's text after "REPLAY: "
};

// Every case goes through startUp and not just the parser, because some texts are valid and are
// refused only for not fitting the configuration or this system's rand().
TEST(ReplayCorrupt, FailsStartUpNamingTheFileAndLine) {
    const auto none = [](df::Configuration&) {};
    const std::vector<CorruptCase> cases = {
        {"empty file", "", none, "bad.replay:1: not a replay: the file is empty"},
        {"bad header word", "replay 1\n", none,
         "bad.replay:1: not a replay: the first line must be 'df-replay 1', not 'replay'"},
        {"second byte-order mark",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "df-replay 1\n",
         none,
         R"(bad.replay:1: not a replay: the first line must be 'df-replay 1', not '\xEF\xBB\xBFdf-replay')"},
        {"bad version", "df-replay 2\n", none,
         "bad.replay:1: replay format version 2 is not supported (this engine reads version 1)"},
        {"version not a number", "df-replay one\n", none,
         "bad.replay:1: the version must be a whole number, not 'one'"},
        {"missing frame_time before the steps",
         "df-replay 1\nwindow_chars 80 24\nseed 7\nstart 0\n0 clock\n", none,
         "bad.replay:5: the first step comes before the header's frame_time line"},
        {"missing seed at the end", "df-replay 1\nframe_time 33\nwindow_chars 80 24\n", none,
         "bad.replay:3: the file ends before the header's seed line"},
        {"header key twice", "df-replay 1\nseed 7\nseed 8\n", none,
         "bad.replay:3: seed is given twice"},
        {"unknown header key", "df-replay 1\ncolour red\n", none,
         "bad.replay:2: unknown header line 'colour'"},
        {"seed 0", "df-replay 1\nseed 0\n", none, "bad.replay:2: seed must be a whole number"},
        {"frame_time out of range", "df-replay 1\nframe_time 0\n", none,
         "bad.replay:2: frame_time must be a whole number from 1 to 1000, not '0'"},
        {"window_chars with one number", "df-replay 1\nwindow_chars 80\n", none,
         "bad.replay:2: window_chars must be two whole numbers"},
        {"start not a number", "df-replay 1\nstart soon\n", none,
         "bad.replay:2: start must be a clock reading in microseconds, not 'soon'"},
        {"rand value not a number", "df-replay 1\nrand 12 x\n", none,
         "bad.replay:2: rand must be 1 to 16 whole numbers from 0 to 2147483647, not 'x'"},
        {"rand without values", "df-replay 1\nrand\n", none,
         "bad.replay:2: rand needs the generator's first values after srand(1)"},
        {"audio_offset out of range", "df-replay 1\naudio_offset 501\n", none,
         "bad.replay:2: audio_offset must be a whole number of milliseconds from -500 to 500, "
         "not '501'"},
        {"audio_offset auto", "df-replay 1\naudio_offset auto\n", none,
         "bad.replay:2: audio_offset must be a whole number"},
        {"audio_offset twice", "df-replay 1\naudio_offset 5\naudio_offset 5\n", none,
         "bad.replay:3: audio_offset is given twice"},
        {"rand with more values than a replay holds",
         "df-replay 1\n" + df::replayRandLine(systemRand(17)), none,
         "bad.replay:2: rand holds at most 16 values, but this line has 17"},
        // This system's first six, then a seventh that is not its seventh.
        {"rand with a wrong value past the sixth",
         HEADER + df::replayRandLine(withWrongLast(systemRand(7))) + "0 clock\n0 end\n", none,
         "bad.replay:6: recorded on a system whose rand() differs from this one's (first values "
         "after srand(1): " +
             joined(withWrongLast(systemRand(7))) + "; here: " + joined(systemRand(7)) + ")"},
        // The values of no C library: a generator other than this system's.
        {"rand of another system", HEADER + "rand 1 2 3\n0 clock\n0 end\n", none,
         "bad.replay:6: recorded on a system whose rand() differs from this one's (first values "
         "after srand(1): 1 2 3; here: "},
        {"steps going backwards", HEADER + "0 clock\n1 press A\n# a comment\n0 press B\n", none,
         "bad.replay:9: step goes backwards (0 after 1 on line 7)"},
        {"a step without its clock line", HEADER + "0 clock\n2 clock\n", none,
         "bad.replay:7: step 1 has no clock line (every step has one, at its end), but this line "
         "is in step 2"},
        {"a tiny file claiming billions of steps", HEADER + "2147483647 end\n", none,
         "bad.replay:6: step 0 has no clock line"},
        {"input of a later step before the clock line", HEADER + "0 clock\n2 press A\n", none,
         "bad.replay:7: step 1 has no clock line"},
        {"the end after a step without its clock line", HEADER + "0 clock\n2 end\n", none,
         "bad.replay:7: step 1 has no clock line"},
        {"a clock reading before the start", HEADER + "0 clock -1\n", none,
         "bad.replay:6: clock reading 1 of step 0 goes backwards (-1 after 0)"},
        {"clock readings going backwards in a step", HEADER + "0 clock 5 -3\n", none,
         "bad.replay:6: clock reading 2 of step 0 goes backwards (2 after 5)"},
        {"clock readings going backwards across steps", HEADER + "0 clock 40000\n1 clock -34000\n",
         none, "bad.replay:7: clock reading 1 of step 1 goes backwards (39000 after 40000)"},
        {"bad step number", HEADER + "1x clock\n", none,
         "bad.replay:6: step must be a whole number from 0 to 2147483647, not '1x'"},
        {"negative step", HEADER + "-1 press A\n", none,
         "bad.replay:6: step must be a whole number from 0 to 2147483647, not '-1'"},
        {"bad clock number", HEADER + "0 clock 12 3x\n", none,
         "bad.replay:6: a clock reading must be a whole number of microseconds, not '3x'"},
        {"clock number too large", HEADER + "0 clock 99999999999999999999\n", none,
         "bad.replay:6: a clock reading must be a whole number of microseconds"},
        {"two clock lines in a step", HEADER + "0 clock\n1 clock\n1 clock 1\n", none,
         "bad.replay:8: step 1 has a second clock line"},
        {"unknown key", HEADER + "0 press Foo\n", none, "bad.replay:6: unknown key 'Foo'"},
        {"a key time without its key", HEADER + "0 at 5\n", none,
         "bad.replay:6: an at line must follow a press or release line of its step"},
        {"a key time after a close", HEADER + "0 close\n0 at 5\n", none,
         "bad.replay:7: an at line must follow a press or release line of its step"},
        {"a key time given twice", HEADER + "0 press A\n0 at 5\n0 at 6\n", none,
         "bad.replay:8: an at line must follow a press or release line of its step"},
        {"a key time of another step", HEADER + "0 press A\n0 clock\n1 at 5\n", none,
         "bad.replay:8: an at line must follow a press or release line of its step"},
        {"a key time that is no number", HEADER + "0 press A\n0 at soon\n", none,
         "bad.replay:7: at must be a whole number of microseconds, not 'soon'"},
        {"missing key", HEADER + "0 release\n", none,
         "bad.replay:6: missing key name after 'release'"},
        {"unknown action", HEADER + "0 jump\n", none, "bad.replay:6: unknown action 'jump'"},
        {"a log line without its text", HEADER + "0 log \n", none,
         "bad.replay:6: a log line needs the text it wrote"},
        {"a log line with a stray backslash", HEADER + "0 log PAD: \\q\n", none,
         "bad.replay:6: a backslash in a log line starts \\\\ or \\xNN, not '\\q'"},
        {"missing action", HEADER + "0\n", none, "bad.replay:6: missing action after the step"},
        {"extra field", HEADER + "0 clock\n0 end now\n", none,
         "bad.replay:7: unexpected 'now' at the end of the line"},
        {"header line among the steps", HEADER + "0 clock\nseed 9\n", none,
         "bad.replay:7: unknown line 'seed' after the first step"},
        {"music not opened", HEADER + "0 music 0 stopped 0\n", none,
         "bad.replay:6: music 0 was not opened"},
        {"music opened out of order", HEADER + "0 music 1 open 5\n", none,
         "bad.replay:6: music 1 is opened out of order (the next stream is 0)"},
        {"bad music status", HEADER + "0 music 0 open 5\n0 clock\n1 music 0 halted 0\n", none,
         "bad.replay:8: unknown music line 'halted'"},
        {"bad music length", HEADER + "0 music 0 open long\n", none,
         "bad.replay:6: a music length must be a whole number of microseconds, not 'long'"},
        {"status queries going backwards",
         HEADER + "0 music 0 open 5\n0 clock\n1 music 0 stopped 2\n1 music 0 playing 1\n", none,
         "bad.replay:9: status query 1 of music 0 comes after query 2 of the same step"},
        {"line after the end", HEADER + "0 clock\n0 end\n0 clock\n", none,
         "bad.replay:8: line after the end of the replay"},
        {"truncated in a step line", HEADER + "0 clock 5\n1 clo", none,
         "bad.replay:7: the last line is cut short (no end of line): the file is truncated"},
        {"truncated in the header", "df-replay 1\nframe_ti", none,
         "bad.replay:2: the last line is cut short"},
        {"mismatched frame_time", HEADER + "0 clock\n0 end\n",
         [](df::Configuration& c) { c.frame_time = 20; },
         "bad.replay:2: recorded with frame_time 33, but this run has frame_time 20; set "
         "frame_time = 33 to play it"},
        {"mismatched window size", HEADER + "0 clock\n0 end\n",
         [](df::Configuration& c) { c.window_vertical_chars = 30; },
         "bad.replay:3: recorded with a window of 80x24 characters, but this run has 80x30 "
         "(window_horizontal_chars and window_vertical_chars)"},
        {"missing file", "", [](df::Configuration& c) { c.replay_play = "gone.replay"; },
         "gone.replay: "},
        {"recording and playing at once", HEADER + "0 clock\n0 end\n",
         [](df::Configuration& c) { c.replay_record = "out.replay"; },
         "replay_record and replay_play are both set"},
    };
    for (const CorruptCase& k : cases) {
        SCOPED_TRACE(k.name);
        const dftest::TempDir dir;
        dftest::writeFile("bad.replay", k.text);
        df::Configuration c = playConfig("bad.replay", "test.log");
        // Runs after playConfig, so it can also replace the replay's name, as the missing file
        // case does.
        k.tweak(c);
        EXPECT_EQ(df::GM().startUp(c), -1);
        df::GM().shutDown();
        std::vector<std::string> replay_lines;
        for (const std::string& m : dftest::logMessages("test.log")) {
            if (m.rfind("REPLAY: ", 0) == 0) {
                // 8 is the length of "REPLAY: ", the prefix that expected leaves out.
                replay_lines.push_back(m.substr(8));
            }
        }
        // Exactly one line, so that a refusal is reported once and without follow-up errors. It
        // also guards the [0] below; a failure here ends the whole test, with the later cases not
        // run.
        ASSERT_EQ(replay_lines.size(), 1U) << dftest::readFile("test.log");
        EXPECT_EQ(replay_lines[0].substr(0, k.expected.size()), k.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The format on its own.

TEST(ReplayFormat, LogLinesRoundTripWhateverTheirText) {
    // The texts hold what could break a line-based format: the comment sign, a backslash, quotes,
    // control characters, bytes above 0x7F and spaces at both ends, which must not be trimmed.
    const std::vector<std::string> texts = {
        "PAD: pad 0 connected",
        "PAD: pad 3 connected: Pad #2 \\ \"left\"\tx\r\x7f\xC3\xA9",  // comment, escapes, control
        " spaces around ",
    };
    std::string text = HEADER;
    for (const std::string& t : texts) {
        text += df::replayLogLine({0, t});
    }
    text += "0 clock\n0 end\n";
    // With CR LF ends the parser must drop the CR of the line end but keep the one inside the
    // second text. It can tell them apart because the writer escapes the inner one as \x0d.
    for (const std::string& file : {text, crlfOf(text)}) {
        df::Replay replay;
        df::Diagnostic error;
        ASSERT_TRUE(df::parseReplay(file, replay, error)) << error.line << ": " << error.message;
        ASSERT_EQ(replay.log_lines.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(replay.log_lines[i].step, 0);
            EXPECT_EQ(replay.log_lines[i].text, texts[i]);
        }
    }
    // Nothing in the text can end the line early or start a comment.
    EXPECT_EQ(df::replayLogLine({4, texts[1]}),
              "4 log PAD: pad 3 connected: Pad \\x232 \\\\ \"left\"\\x09x\\x0d\\x7f\xC3\xA9\n");
}

// Writes the readings of six steps as clock lines, parses them and looks each reading up again by
// the player's rule. The lines leave out what can be predicted, so the lookup and not the text has
// to give the same times.
TEST(ReplayFormat, ClockLinesRoundTripThroughWriterAndParser) {
    const std::vector<std::vector<int64_t>> steps = {
        {0, 0, 0},              // the start-up step of a virtual clock: nothing listed
        {33000, 33000},         // on the prediction
        {66120, 66125, 66125},  // late, then later; the repeat is left out
        {},                     // no reading at all
        {131000, 131000},       // a late step read twice at the same time
        {500000},               // a long overrun
    };
    std::string text = HEADER;
    // 0 is HEADER's start value; the writer and the parser must begin from the same time.
    int64_t predicted = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        text += df::replayClockLine(static_cast<int>(s), predicted, steps[s]);
        // The prediction follows the step's first reading, not its last. A step without a reading
        // passes its own predicted start on, so the fourth step, predicted at 99120, makes the
        // fifth one start at 132120.
        predicted = df::nextPredictedStart(steps[s].empty() ? predicted : steps[s].front(), 33);
    }
    text += df::replayEndLine(static_cast<int>(steps.size()));
    df::Replay replay;
    df::Diagnostic error;
    ASSERT_TRUE(df::parseReplay(text, replay, error)) << error.line << ": " << error.message;
    EXPECT_EQ(replay.steps, 6);
    EXPECT_TRUE(replay.finished);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        const auto it = replay.clock.find(static_cast<int>(s));
        // What a player returns for the i-th reading: the listed one, else the last listed, else
        // the predicted time.
        for (std::size_t i = 0; i < steps[s].size(); ++i) {
            // A step that is absent from the map lists nothing, so all its readings are the one
            // predicted time and must equal the first.
            if (it == replay.clock.end()) {
                EXPECT_EQ(steps[s][i], steps[s][0]);
                continue;
            }
            const std::vector<int64_t>& got = it->second;
            // Past the end of the list the last listed time repeats, which is why the writer may
            // leave out equal readings at the end.
            EXPECT_EQ(i < got.size() ? got[i] : got.back(), steps[s][i]);
        }
    }
    EXPECT_EQ(replay.clock.count(0), 0U);
    EXPECT_EQ(replay.clock.count(1), 0U);
    EXPECT_EQ(replay.clock.count(3), 0U);
    // Step 2 is predicted at 66000: 66120 is written as 120, 66125 as 5 more, and the second 66125
    // is left out.
    EXPECT_NE(text.find("\n2 clock 120 5\n"), std::string::npos) << text;
}

TEST(ReplayFormat, InputLinesAreInputScriptLines) {
    const std::vector<df::ReplayInput> inputs = {
        {0, df::ReplayInput::Kind::PRESS, df::Keyboard::LEFTARROW},
        {0, df::ReplayInput::Kind::PRESS, df::Keyboard::NUM1},
        {4, df::ReplayInput::Kind::FOCUS_LOST, df::Keyboard::UNDEFINED_KEY},
        {5, df::ReplayInput::Kind::RELEASE, df::Keyboard::NUMPAD7},
        {9, df::ReplayInput::Kind::CLOSE, df::Keyboard::UNDEFINED_KEY},
    };
    // The lines are first compared alone. They could not be parsed like this, as the steps have no
    // clock lines.
    std::string body;
    for (const df::ReplayInput& i : inputs) {
        body += df::replayInputLine(i);
    }
    EXPECT_EQ(body, "0 press Left\n0 press 1\n4 focus-lost\n5 release Numpad7\n9 close\n");
    // In a file, each step's input comes before its clock line.
    std::string text = HEADER;
    int next_clock = 0;
    for (const df::ReplayInput& i : inputs) {
        // Fills in the clock lines of the steps before this input's step. Going from step 5 to
        // step 9 adds those of 5 to 8; a second input in the same step adds none.
        text += clockLines(next_clock, i.step - 1) + df::replayInputLine(i);
        next_clock = std::max(next_clock, i.step);
    }
    // next_clock is 9 by now, so this adds nothing and the text stops after the input of step 9,
    // without its clock line or an end line.
    text += clockLines(next_clock, 8);
    df::Replay replay;
    df::Diagnostic error;
    ASSERT_TRUE(df::parseReplay(text, replay, error)) << error.line << ": " << error.message;
    ASSERT_EQ(replay.inputs.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(replay.inputs[i].step, inputs[i].step);
        EXPECT_EQ(replay.inputs[i].kind, inputs[i].kind);
        EXPECT_EQ(replay.inputs[i].key, inputs[i].key);
    }
    EXPECT_FALSE(replay.finished);
    EXPECT_EQ(replay.steps, 10) << "no clock line for step 9: it plays through that step";
}

TEST(ReplayFormat, AByteOrderMarkAtTheStartIsSkipped) {
    // Whatever the text holds, the mark in front of it changes nothing, line numbers included.
    for (const std::string& text : {HEADER + "0 press Left\n3 end\n", HEADER + "0 jump\n"}) {
        df::Replay plain;
        df::Replay marked;
        df::Diagnostic plain_error;
        df::Diagnostic marked_error;
        // The result for the plain text is the measure, whether it parses or not. The marked text
        // must give the same result, error and counts, so an error's line number may not be moved
        // by the mark.
        const bool plain_ok = df::parseReplay(text, plain, plain_error);
        EXPECT_EQ(df::parseReplay("\xEF\xBB\xBF" + text, marked, marked_error), plain_ok);
        EXPECT_EQ(marked_error.line, plain_error.line);
        EXPECT_EQ(marked_error.message, plain_error.message);
        EXPECT_EQ(marked.inputs.size(), plain.inputs.size());
        EXPECT_EQ(marked.steps, plain.steps);
    }
}

// Found by the replay fuzzer: a replay without its end line plays one step past the step of its
// last clock line, and that count overflowed an int when the clock line was at the largest step
// number. Every step now has its clock line, so a line that far on is refused where it stands,
// naming the first step without one, and no count can grow past the lines the file holds.
TEST(ReplayFormat, AStepLineAtTheLargestStepNumberIsRefusedNotOverflowed) {
    const std::string header = "df-replay 1\nframe_time 33\nwindow_chars 80 24\nseed 7\nstart 4\n";
    // The values lie around the limit of an int: without an end line the count is the last clock
    // step plus 2, so 2147483645 still gives 2147483647, while the next step number would go past
    // it. The press and end lines reach the same range by other kinds of line.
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
