// Names from the configuration are UTF-8: a folder whose name is not ASCII works for every file
// the engine reads or writes. On Windows a narrow name would be read in the ANSI code page.
#include "FilePath.h"

#include "TestSupport.h"
#include "df/GameManager.h"
#include "df/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// "Übung-ñ-日本" in UTF-8: Latin-1 letters and characters beyond any Windows code page.
const std::string FOLDER =
    "\xc3\x9c"
    "bung-\xc3\xb1-\xe6\x97\xa5\xe6\x9c\xac";

TEST(FilePath, ANonAsciiFolderHoldsTheInputsAndEveryFileWritten) {
    const dftest::TempDir dir;
    std::filesystem::create_directory(df::utf8Path(FOLDER));
    dftest::writeFile(df::utf8Path(FOLDER + "/keys.txt"), "1 press Q\n2 release Q\n");
    dftest::writeFile(df::utf8Path(FOLDER + "/dot.txt"), "frames 1\nwidth 1\nheight 1\nframe\n*\n");
    dftest::writeWav(df::utf8Path(FOLDER + "/song.wav"), 100, 1000);
    df::Configuration c = dftest::headlessConfig();
    c.log_file = FOLDER + "/test.log";
    c.input_script = FOLDER + "/keys.txt";
    c.frame_dump = FOLDER + "/frames.txt";
    c.replay_record = FOLDER + "/run.replay";
    ASSERT_EQ(df::GM().startUp(c), 0);
    EXPECT_EQ(df::RM().loadSprite(FOLDER + "/dot.txt", "dot"), 0);
    EXPECT_EQ(df::RM().loadMusic(FOLDER + "/song.wav", "song"), 0);
    for (int i = 0; i < 3; ++i) {
        df::GM().step();
    }
    df::GM().shutDown();
    for (const char* name : {"/test.log", "/frames.txt", "/run.replay"}) {
        EXPECT_FALSE(dftest::readFile(df::utf8Path(FOLDER + name)).empty()) << name;
    }
    // Exactly the names asked for: nothing was written under a mangled one.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
