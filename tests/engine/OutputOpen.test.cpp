/*
 * Checks how output files are opened when several runs may want the same one. Opening yields a
 * descriptor, the path really used and an error text; a file already held is either refused or
 * replaced by a numbered sibling, as the caller chooses. The tests keep streams open to play the
 * other runs, and close them to give the files up. File identity, which tells whether two paths
 * lead to one file, is checked at the end.
 */
#include "platform/OutputOpen.h"

#include "TestSupport.h"
#include "platform/FileIdentity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The lock belongs to the open file, so two opens in one process contend as two runs do.

struct Output {
    // Owns the stream made from an opened descriptor, and so keeps the file held for as long as
    // this object lives. A failed open, with a negative descriptor, becomes a null stream.
    explicit Output(const df::OpenedOutput& opened)
        : p_file(opened.fd < 0 ? nullptr : df::outputStream(opened.fd)) {}
    ~Output() {
        // fclose must not be given a null pointer, which is what a failed open leaves here.
        if (p_file != nullptr) {
            std::fclose(p_file);
        }
    }
    // A copy would close the same stream twice.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    std::FILE* p_file;
};

TEST(OutputOpen, AFileAnotherRunWritesIsNeitherEmptiedNorShared) {
    const dftest::TempDir dir;
    dftest::writeFile("run.log", "old run\n");
    const df::OpenedOutput first = df::openOutput("run.log", df::WhenHeld::SIBLING);
    // Stays alive to the end of the test, so the later opens all find run.log held.
    const Output first_file(first);
    ASSERT_NE(first_file.p_file, nullptr) << first.error;
    EXPECT_EQ(first.path, "run.log");
    EXPECT_EQ(dftest::readFile("run.log"), "") << "a free file is emptied";
    std::fputs("first run\n", first_file.p_file);
    // Without the flush the text could still sit in the stream's buffer, and the last check would
    // read an empty file.
    std::fflush(first_file.p_file);

    const df::OpenedOutput refused = df::openOutput("run.log", df::WhenHeld::REFUSE);
    EXPECT_LT(refused.fd, 0);
    EXPECT_EQ(refused.error, "it is in use by another run of the game");

    const df::OpenedOutput second = df::openOutput("run.log", df::WhenHeld::SIBLING);
    const Output second_file(second);
    ASSERT_NE(second_file.p_file, nullptr) << second.error;
    EXPECT_EQ(second.path, "run.1.log");
    // Both run.log and run.1.log are held by now, so the search goes on to the next number.
    const df::OpenedOutput third = df::openOutput("run.log", df::WhenHeld::SIBLING);
    const Output third_file(third);
    EXPECT_EQ(third.path, "run.2.log");
    EXPECT_EQ(dftest::readFile("run.log"), "first run\n") << "the held file was emptied";
}

TEST(OutputOpen, AClosedOutputIsFreeAgain) {
    const dftest::TempDir dir;
    {
        // The inner block closes the stream at its end, and the second open depends on that.
        const Output held(df::openOutput("out.replay", df::WhenHeld::REFUSE));
        ASSERT_NE(held.p_file, nullptr);
    }
    const df::OpenedOutput again = df::openOutput("out.replay", df::WhenHeld::REFUSE);
    const Output again_file(again);
    EXPECT_NE(again_file.p_file, nullptr) << again.error;
}

TEST(OutputOpen, SiblingNamesNumberTheFileBeforeItsExtension) {
    // The number goes before the last dot of the file name, so a.tar.gz becomes a.tar.3.gz. A dot
    // in a directory name does not count, nor does a leading one: dir.d/dump and .log get the
    // number at the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"df.log", "df.3.log"}, {"state/arrowbeat/df.log", "state/arrowbeat/df.3.log"},
        {"dump", "dump.3"},     {"dir.d/dump", "dir.d/dump.3"},
        {".log", ".log.3"},     {"a.tar.gz", "a.tar.3.gz"},
    };
    for (const auto& [path, sibling] : cases) {
        EXPECT_EQ(df::siblingPath(path, 3), sibling) << path;
    }
}

TEST(FileIdentity, IsTheSameThroughLinksAndAbsentForNothing) {
    const dftest::TempDir dir;
    dftest::writeFile("a.txt", "a");
    dftest::writeFile("b.txt", "b");
    // A hard link is a second name for the same file, so both names must give equal identities.
    std::filesystem::create_hard_link("a.txt", "hard.txt");
    ASSERT_TRUE(df::fileIdentity("a.txt").has_value());
    EXPECT_EQ(df::fileIdentity("a.txt"), df::fileIdentity("hard.txt"));
#if !defined(_WIN32)  // a symbolic link needs rights a Windows user may not have
    std::filesystem::create_symlink("a.txt", "soft.txt");
    EXPECT_EQ(df::fileIdentity("a.txt"), df::fileIdentity("soft.txt"));
#endif
    EXPECT_NE(df::fileIdentity("a.txt"), df::fileIdentity("b.txt"));
    // A missing file gives an empty optional, not an identity that could equal another's.
    EXPECT_FALSE(df::fileIdentity("missing.txt").has_value());
}

}  // namespace
