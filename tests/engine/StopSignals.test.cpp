// Signals are POSIX; on Windows the console's events take their place and are not raised here.
#if !defined(_WIN32)

#include "TestSupport.h"
#include "df/ExitStatus.h"
#include "df/GameManager.h"
#include "df/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

/// The handler in force for a signal.
void (*handlerOf(int signal))(int) {
    // With a null new action, sigaction only reports the current one, so asking does not disturb
    // the handler under test.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// Compares whole messages, so a longer line that merely contains the text does not count.
bool logHas(const std::string& message) {
    return std::ranges::any_of(dftest::logMessages("test.log"),
                               [&](const std::string& m) { return m == message; });
}

struct StopCase {
    int signal;
    const char* name;
};

TEST(StopSignals, EndTheStepThenShutDownAsAfterAClose) {
    for (const StopCase& k :
         {StopCase{SIGTERM, "SIGTERM"}, StopCase{SIGINT, "SIGINT"}, StopCase{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(k.name);
        const dftest::TempDir dir;
        // Taken before startUp installs its own handler, to be compared once shutDown has run.
        const auto before = handlerOf(k.signal);
        df::Configuration c = dftest::headlessConfig();
        c.replay_record = "run.replay";
        ASSERT_EQ(df::GM().startUp(c), 0);
        df::GM().step();
        df::GM().step();
        std::raise(k.signal);  // handled at once, on this thread
        EXPECT_FALSE(df::GM().getGameOver()) << "the request waits for the end of the step";
        // This third step still runs in full, and the request takes effect at its end. That is why
        // the log counts 3 steps and the replay closes with step 3.
        df::GM().step();
        EXPECT_TRUE(df::GM().getGameOver());
        df::GM().shutDown();
        EXPECT_TRUE(logHas(std::string("GAME: ") + k.name + " asked the run to end"));
        EXPECT_TRUE(logHas("GAME: shut down after 3 steps"));
        const std::string replay = dftest::readFile("run.replay");
        EXPECT_TRUE(replay.ends_with("\n3 clock\n3 end\n")) << replay;
        // The shell's convention for a run ended by a signal: SIGTERM, 15, gives 143 and SIGINT,
        // 2, gives 130.
        EXPECT_EQ(df::runExitStatus(), 128 + k.signal);
        EXPECT_EQ(handlerOf(k.signal), before) << "the handler is put back at shut-down";
    }
}

TEST(StopSignals, ARunWithoutOneExitsNormallyAndQuitKeepsItsMeaning) {
    const dftest::TempDir dir;
    ASSERT_EQ(df::GM().startUp(dftest::headlessConfig()), 0);
    EXPECT_EQ(handlerOf(SIGQUIT), SIG_DFL) << "SIGQUIT still dumps core";
    EXPECT_EQ(handlerOf(SIGPIPE), SIG_IGN) << "a closed pipe fails a write, nothing more";
    // Under the default action this would kill the test process; ignored, it leaves the next step
    // to run normally.
    std::raise(SIGPIPE);
    df::GM().step();
    EXPECT_FALSE(df::GM().getGameOver());
    df::GM().shutDown();
    EXPECT_EQ(df::runExitStatus(), df::EXIT_NORMAL);
    EXPECT_NE(handlerOf(SIGPIPE), SIG_IGN);
}

TEST(StopSignals, ASignalIgnoredByWhoeverStartedTheGameStaysIgnored) {
    const dftest::TempDir dir;
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    // Saves the old action in before, which the last line puts back so that later tests do not
    // inherit an ignored SIGHUP.
    sigaction(SIGHUP, &ignore, &before);  // as nohup leaves it
    ASSERT_EQ(df::GM().startUp(dftest::headlessConfig()), 0);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    // Being ignored is judged for each signal separately: SIGTERM still gets a handler.
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    df::GM().shutDown();
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

TEST(StopSignalsDeathTest, ASecondRequestEndsTheProcessAtOnce) {
    // This style runs the test binary afresh for the child instead of continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const dftest::TempDir dir;
            if (df::GM().startUp(dftest::headlessConfig()) == 0) {
                // No step follows, so the first signal stays a pending request. The second must
                // kill the process by SIGINT itself: KilledBySignal does not accept an exit with
                // status 130, and reaching exit(0) fails the test.
                std::raise(SIGINT);
                std::raise(SIGINT);
            }
            std::exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

}  // namespace

#endif
