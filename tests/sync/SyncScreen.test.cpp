// The calibration screen as drawn: the beat marker lights for 100 ms from each beat.
#include "SyncScreen.h"

#include "SyncStartUp.h"
#include "TestSupport.h"
#include "df/DisplayManager.h"
#include "df/GameManager.h"
#include "df/InputManager.h"

#include <gtest/gtest.h>

namespace {

constexpr char LIT[] = "#######";

TEST(SyncScreen, MarkerLightsForAFlashFromEachBeat) {
    const dftest::TempDir dir;
    dftest::writeWav("sounds/click.wav", 20'000, 1000);
    dftest::writeFile("df-config.txt", dftest::headlessConfigText("frame_time = 10\n"));
    const dftest::ScopedEnv config("DF_CONFIG", "");
    const dftest::ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "xdg").string());
    ASSERT_TRUE(startUpSync());
    df::IM().pushKey(3, df::Keyboard::RETURN, df::KEY_PRESSED);
    // Step by step from the round's start at step 3: beats every 50 steps, lit for 10 of them.
    for (int step = 0; step < 3 + 2 * 50 + 20; ++step) {
        df::GM().step();
        const bool lit = df::DM().getFrameText().find(LIT) != std::string::npos;
        const int since = step - 3;
        EXPECT_EQ(lit, since >= 0 && since % 50 < 10) << "step " << step;
    }
    df::GM().shutDown();
}

}  // namespace
