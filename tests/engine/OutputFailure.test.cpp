// The failures are made with /dev/full and a file size limit: both POSIX.
#if !defined(_WIN32)

#include "TestSupport.h"
#include "df/ExitStatus.h"
#include "df/GameManager.h"
#include "df/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Counts the places where needle starts in text. The search moves on by one character and not by
// the needle's length, so overlapping matches count too: "aa" is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

// One output to break, and where its single error message must appear.
struct FullCase {
    const char* name;
    void (*place)(df::Configuration&);  ///< puts one output on the full device
    bool log_failed;                    ///< the log itself: the message goes to stderr
    const char* message;                ///< said once, and only once
};

TEST(OutputFailure, AFullDiskIsReportedOnceAndTheGamePlaysOn) {
    // /dev/full can be opened, but writes to it fail with "No space left on device", so start-up
    // succeeds and the error comes only once data is written out. The lambdas capture nothing,
    // which lets them convert to the plain function pointer in FullCase.
    const std::vector<FullCase> cases = {
        {"the log", [](df::Configuration& c) { c.log_file = "/dev/full"; }, true,
         "LOG: cannot write the log file /dev/full: No space left on device"},
        {"the frame dump", [](df::Configuration& c) { c.frame_dump = "/dev/full"; }, false,
         "DISPLAY: cannot write the frame dump /dev/full: No space left on device"},
        {"the replay", [](df::Configuration& c) { c.replay_record = "/dev/full"; }, false,
         "REPLAY: cannot write /dev/full: No space left on device"},
    };
    for (const FullCase& k : cases) {
        SCOPED_TRACE(k.name);
        const dftest::TempDir dir;
        df::Configuration c = dftest::headlessConfig();
        k.place(c);
        // Capturing starts before start-up and ends after shutdown, so a message from any stage of
        // the run is counted, including one from the last flush.
        testing::internal::CaptureStderr();
        ASSERT_EQ(df::GM().startUp(c), 0);
        // Flushing on every line makes a bad log fail during play, again and again over the 50
        // lines, which puts the "once" in the test to work.
        df::LM().setFlush(true);
        for (int i = 0; i < 50; ++i) {
            df::LM().writeLog("line %d of a run that goes on", i);
            df::GM().step();
        }
        EXPECT_FALSE(df::GM().getGameOver());
        df::GM().shutDown();
        const std::string err = testing::internal::GetCapturedStderr();
        // A log that cannot be written cannot hold its own error, so that case is looked for on
        // stderr and the others in the log file.
        const std::string said = k.log_failed ? err : dftest::readFile("test.log");
        EXPECT_EQ(countOf(said, k.message), 1U) << said;
        EXPECT_EQ(df::runExitStatus(), df::EXIT_OUTPUT_INCOMPLETE);
        if (!k.log_failed) {
            // The log is still good here, so it must run to its last line, and stderr must stay
            // free of the error.
            EXPECT_NE(said.find("GAME: shut down after 50 steps"), std::string::npos);
            EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
        }
    }
}

// The counterpart to the full disk. Run after it in the same process, this also shows that an
// earlier run's incomplete status does not carry over into a new one.
TEST(OutputFailure, ACompleteRunReportsNothingAndExitsNormally) {
    const dftest::TempDir dir;
    df::Configuration c = dftest::headlessConfig();
    c.frame_dump = "frames.txt";
    c.replay_record = "run.replay";
    ASSERT_EQ(df::GM().startUp(c), 0);
    df::GM().step();
    df::GM().shutDown();
    EXPECT_EQ(df::runExitStatus(), df::EXIT_NORMAL);
    EXPECT_EQ(dftest::readFile("test.log").find("cannot write"), std::string::npos);
}

/// A file size limit for the scope: writes past it fail as on a full disk (SIGXFSZ, which would
/// end the process, is ignored by the engine while it runs).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
};

// Records under a size limit until writing fails, then plays the cut file back with the limit
// lifted.
TEST(OutputFailure, ARecordingCutByAFullDiskEndsOnAWholeLineAndPlaysToThere) {
    const dftest::TempDir dir;
    constexpr rlim_t LIMIT = 2000;
    {
        df::Configuration c = dftest::headlessConfig();
        c.replay_record = "run.replay";
        c.max_steps = 1000;
        ASSERT_EQ(df::GM().startUp(c), 0);
        // Set after start-up, when the engine already ignores the signal, and still in force
        // during shutdown, so the final writes meet it too. The enclosing block lifts it before
        // the playback run.
        const FileSizeLimit limit(LIMIT);  // the log stays far below it
        df::GM().run();
        df::GM().shutDown();
    }
    EXPECT_EQ(df::runExitStatus(), df::EXIT_OUTPUT_INCOMPLETE);
    const std::string log = dftest::readFile("test.log");
    EXPECT_EQ(countOf(log, "REPLAY: cannot write run.replay: File too large"), 1U) << log;
    const std::string replay = dftest::readFile("run.replay");
    ASSERT_FALSE(replay.empty());
    EXPECT_LE(replay.size(), LIMIT);
    EXPECT_EQ(replay.back(), '\n') << "a partial last line: " << replay.substr(replay.size() - 20);
    // Starting the search at size() - 2 skips the final newline and finds the one before the last
    // line. In "7 a\n8 b\n", 8 characters long, it finds index 3, so the last line starts at 4.
    // With a single line rfind gives npos, and adding 1 wraps it to 0.
    const std::size_t last_start = replay.rfind('\n', replay.size() - 2) + 1;
    // stoi stops at the first character that is not part of the number, so it reads just the step
    // that begins the line.
    const int last_step = std::stoi(replay.substr(last_start));
    // Since the file ends in a newline, the number of newlines is also the number of its last
    // line, which the playback message quotes.
    const auto lines = static_cast<int>(std::count(replay.begin(), replay.end(), '\n'));

    df::Configuration play = dftest::headlessConfig();
    play.replay_play = "run.replay";
    // A separate log keeps the playback's messages apart from those of the recording run.
    play.log_file = "play.log";
    ASSERT_EQ(df::GM().startUp(play), 0) << dftest::readFile("play.log");
    df::GM().run();
    df::GM().shutDown();
    const std::string played = dftest::readFile("play.log");
    const std::string stopped =
        "(the recording stopped without shutting down, after the clock line of step " +
        std::to_string(last_step) + " on line " + std::to_string(lines) + ")";
    EXPECT_NE(played.find(stopped), std::string::npos) << played;
    // The total is two above the last recorded step: a recording cut at step 120 must report 122
    // steps.
    EXPECT_NE(played.find("GAME: shut down after " + std::to_string(last_step + 2) + " steps"),
              std::string::npos)
        << played;
}

}  // namespace

#endif
