// The edit of the player's configuration file: only the audio_offset line changes.
#include "ConfigEdit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Each case compares the whole resulting text, so a changed line ending, a lost comment or an
// extra newline fails it too.
TEST(ConfigEdit, ChangesOnlyTheAudioOffsetLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // A replaced line is written afresh: its indentation, old value and trailing comment go, while
    // its line ending stays, even when the text's last line has none. Only when no setting line
    // matches is one appended, after first ending an unfinished last line, and with CRLF if the
    // file uses it.
    const Case cases[] = {
        {"replaced in place", "# mine\nframe_time = 20\n\naudio_offset = 7\nmusic_volume = 50\n",
         "# mine\nframe_time = 20\n\naudio_offset = 40\nmusic_volume = 50\n"},
        {"indented, no blanks, comment after", "a = 1\n  audio_offset=auto # old\nb = 2",
         "a = 1\naudio_offset = 40\nb = 2"},
        {"CRLF endings kept", "a = 1\r\naudio_offset = 3\r\nb = 2\r\n",
         "a = 1\r\naudio_offset = 40\r\nb = 2\r\n"},
        {"every setting line of the key", "audio_offset = 1\nx = 2\naudio_offset = 3\n",
         "audio_offset = 40\nx = 2\naudio_offset = 40\n"},
        {"a commented line stays", "# audio_offset = 99\na = 1\n",
         "# audio_offset = 99\na = 1\naudio_offset = 40\n"},
        {"a longer key is another key", "audio_offsets = 5\n",
         "audio_offsets = 5\naudio_offset = 40\n"},
        {"appended after a last line without newline", "a = 1", "a = 1\naudio_offset = 40\n"},
        {"appended after blank lines and comments", "# top\n\n", "# top\n\naudio_offset = 40\n"},
        {"an empty file gets the one line", "", "audio_offset = 40\n"},
        {"appended with CRLF to a CRLF file", "# top\r\na = 1",
         "# top\r\na = 1\r\naudio_offset = 40\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withAudioOffset(c.before, 40), c.after) << c.name;
    }
    // A negative offset keeps its sign and the same layout.
    EXPECT_EQ(withAudioOffset("audio_offset = 1\n", -12), "audio_offset = -12\n");
}

TEST(ConfigEdit, WritesAnExistingFileKeepingEverythingElse) {
    const dftest::TempDir dir;
    const std::string before = "# my settings\nframe_time = 20\n\naudio_offset = 0\n# end\n";
    dftest::writeFile("df-config.txt", before);
#ifndef _WIN32
    // The player's own permissions stay, though the file is a new one.
    fs::permissions("df-config.txt", fs::perms::owner_read | fs::perms::owner_write);
#endif
    // An empty result means success; otherwise the text says what went wrong.
    EXPECT_EQ(writeAudioOffset("df-config.txt", 40), "");
    // Ties the file on disk to the text edit checked above, byte for byte, since readFile opens it
    // in binary mode.
    EXPECT_EQ(dftest::readFile("df-config.txt"), withAudioOffset(before, 40));
#ifndef _WIN32
    // Owner-only access is narrower than what a new file gets under a usual umask, so permissions
    // that were not carried over would show here.
    EXPECT_EQ(fs::status("df-config.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Neither xdg nor arrowbeat exists beforehand, and the new file holds the setting line alone.
TEST(ConfigEdit, CreatesAMissingFileAndItsFolders) {
    const dftest::TempDir dir;
    const fs::path target = fs::path("xdg") / "arrowbeat" / "df-config.txt";
    EXPECT_EQ(writeAudioOffset(target, -25), "");
    EXPECT_EQ(dftest::readFile(target), "audio_offset = -25\n");
}

#ifndef _WIN32
TEST(ConfigEdit, FollowsALinkToTheRealFile) {
    const dftest::TempDir dir;
    dftest::writeFile("dotfiles/df-config.txt", "a = 1\n");
    fs::create_symlink("dotfiles/df-config.txt", "df-config.txt");
    EXPECT_EQ(writeAudioOffset("df-config.txt", 5), "");
    // Replacing the link itself by a new file would leave the real settings unchanged, so both the
    // link and the text behind it are checked.
    EXPECT_TRUE(fs::is_symlink("df-config.txt"));
    EXPECT_EQ(dftest::readFile("dotfiles/df-config.txt"), "a = 1\naudio_offset = 5\n");
}
#endif

// A directory stands where the file should be. It must remain an empty directory, and the final
// count of 1 shows that no temporary file was left next to it.
TEST(ConfigEdit, RefusesATargetThatIsNotARegularFile) {
    const dftest::TempDir dir;
    fs::create_directory("df-config.txt");
    const std::string message = writeAudioOffset("df-config.txt", 40);
    EXPECT_EQ(message, "df-config.txt: not a regular file; nothing written");
    EXPECT_TRUE(fs::is_directory("df-config.txt"));
    EXPECT_TRUE(fs::is_empty("df-config.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

#ifndef _WIN32
// The order is DF_CONFIG, then XDG_CONFIG_HOME, then .config under HOME. The first case sets all
// three to show that DF_CONFIG wins, and the third shows that a relative XDG path is passed over.
TEST(ConfigEdit, PlayerConfigPathFollowsTheLauncher) {
    struct Case {
        const char* df_config;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/mine.txt", "/xdg", "/home/p", "/tmp/mine.txt"},
        {"", "/xdg", "/home/p", "/xdg/arrowbeat/df-config.txt"},
        {"", "relative/xdg", "/home/p", "/home/p/.config/arrowbeat/df-config.txt"},
        {"", "", "/home/p", "/home/p/.config/arrowbeat/df-config.txt"},
    };
    for (const Case& c : cases) {
        // An empty string unsets the variable, so the values of the machine running the test
        // cannot leak in. The three guards end with each pass, restoring the environment before
        // the next case.
        const dftest::ScopedEnv config("DF_CONFIG", c.df_config);
        const dftest::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const dftest::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(playerConfigPath(), fs::path(c.expected)) << c.df_config << " " << c.xdg;
    }
}
#endif

}  // namespace
