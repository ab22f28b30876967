#include "InputFile.h"

#include "TestSupport.h"
#include "TextFile.h"
#include "WavInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

/// A path that names something other than a readable regular file, and the reason every input
/// reader gives for it. A FIFO with no writer would block an ordinary open for ever, and the
/// devices either read empty or never end.
struct NotAFile {
    const char* name;
    const char* path;
    const char* reason;
};

class InputFileRefusal : public ::testing::TestWithParam<NotAFile> {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo("fifo", 0600), 0);
        std::filesystem::create_directory("folder.wav");
    }
    dftest::TempDir m_dir;
};

TEST_P(InputFileRefusal, TheFileItselfAndEveryReaderSayWhatItIs) {
    const NotAFile& c = GetParam();
    df::InputFile file;
    std::string error;
    EXPECT_FALSE(file.open(c.path, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_FALSE(file.isOpen());

    std::string text = "stale";
    error.clear();
    EXPECT_FALSE(df::readTextFile(c.path, 1024, text, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_TRUE(text.empty());

    df::WavInfo info;
    error.clear();
    EXPECT_FALSE(df::readWavInfo(c.path, info, error));
    EXPECT_EQ(error, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InputFileRefusal,
    ::testing::Values(
        NotAFile{"missing", "missing.txt", "cannot open"},
        NotAFile{"directory", "folder.wav", "is a directory"},
        NotAFile{"fifo", "fifo", "is a FIFO (named pipe), not a regular file"},
        NotAFile{"dev_null", "/dev/null", "is a character device, not a regular file"},
        NotAFile{"dev_zero", "/dev/zero", "is a character device, not a regular file"},
        NotAFile{"dev_urandom", "/dev/urandom", "is a character device, not a regular file"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(InputFile, ReadsSeeksAndKnowsItsSize) {
    const dftest::TempDir dir;
    dftest::writeFile("a.bin", "0123456789");
    df::InputFile file;
    std::string error;
    ASSERT_TRUE(file.open("a.bin", error)) << error;
    EXPECT_EQ(file.size(), 10);
    char buffer[4] = {};
    EXPECT_EQ(file.read(buffer, 4), 4U);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(file.seek(8));
    EXPECT_EQ(file.tell(), 8);
    EXPECT_EQ(file.read(buffer, 4), 2U);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_FALSE(file.failed());
    EXPECT_FALSE(file.seek(-1));
}

TEST(InputFile, FollowsALinkToARegularFileButNotToADevice) {
    const dftest::TempDir dir;
    dftest::writeFile("real.txt", "abc");
    std::filesystem::create_symlink("real.txt", "link.txt");
    std::filesystem::create_symlink("/dev/zero", "zero.txt");
    df::InputFile file;
    std::string error;
    EXPECT_TRUE(file.open("link.txt", error)) << error;
    EXPECT_EQ(file.size(), 3);
    EXPECT_FALSE(file.open("zero.txt", error));
    EXPECT_EQ(error, "is a character device, not a regular file");
    EXPECT_FALSE(file.isOpen());
}

}  // namespace
