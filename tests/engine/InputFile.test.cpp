#include "InputFile.h"

#include "TestSupport.h"
#include "TextFile.h"
#include "WavInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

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
#ifndef _WIN32
        ASSERT_EQ(::mkfifo("fifo", 0600), 0);
#endif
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

#ifdef _WIN32
// Windows has no FIFOs in the file system; its devices have reserved names.
const NotAFile NOT_FILES[] = {
    {"missing", "missing.txt", "cannot open"},
    {"directory", "folder.wav", "is a directory"},
    {"nul_device", "NUL", "is a device or a pipe, not a regular file"},
};
#else
const NotAFile NOT_FILES[] = {
    {"missing", "missing.txt", "cannot open"},
    {"directory", "folder.wav", "is a directory"},
    {"fifo", "fifo", "is a FIFO (named pipe), not a regular file"},
    {"dev_null", "/dev/null", "is a character device, not a regular file"},
    {"dev_zero", "/dev/zero", "is a character device, not a regular file"},
    {"dev_urandom", "/dev/urandom", "is a character device, not a regular file"},
};
#endif

INSTANTIATE_TEST_SUITE_P(Paths, InputFileRefusal, ::testing::ValuesIn(NOT_FILES),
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

// Linux's devices are files a link can point at; Windows' are reserved names, not files.
#ifndef _WIN32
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
#endif

}  // namespace
