/*
 * Checks df::readTextFile against real files: the bytes it returns, the size cap, and the reason
 * it gives when it refuses. Tests with their own files first create a TempDir and then use bare
 * relative names. Text and error are out-parameters that calls share, so each check reads them
 * before the next call.
 */
#include "TextFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFile, ReadsAWholeFileByteForByte) {
    const dftest::TempDir dir;
    // The NUL is appended as a char because a string built from a literal ends at the first NUL.
    // With the CR LF pair it shows that nothing is translated or cut.
    const std::string content = std::string("line one\r\nline two\n\xC3\xA9") + '\0' + "end";
    dftest::writeFile("a.txt", content);
    // Old content must be replaced, not appended to.
    std::string text = "stale";
    std::string error;
    ASSERT_TRUE(df::readTextFile("a.txt", 100, text, error)) << error;
    EXPECT_EQ(text, content);
}

TEST(TextFile, ReadsAFileOfExactlyTheCap) {
    const dftest::TempDir dir;
    dftest::writeFile("cap.txt", std::string(64, 'x'));
    dftest::writeFile("empty.txt", "");
    std::string text;
    std::string error;
    EXPECT_TRUE(df::readTextFile("cap.txt", 64, text, error)) << error;
    EXPECT_EQ(text.size(), 64U);
    EXPECT_TRUE(df::readTextFile("empty.txt", 64, text, error)) << error;
    EXPECT_TRUE(text.empty());
}

TEST(TextFile, RefusesAFileOverTheCap) {
    const dftest::TempDir dir;
    // One byte over the cap of 64, next to the accepted 64 in the test above.
    dftest::writeFile("big.txt", std::string(65, 'x'));
    std::string text;
    std::string error;
    EXPECT_FALSE(df::readTextFile("big.txt", 64, text, error));
    EXPECT_EQ(error, "larger than 64 bytes");
    EXPECT_TRUE(text.empty());
}

// Only Linux has a file whose size is not known ahead (Windows has no /proc).
#ifdef __linux__
TEST(TextFile, StopsAtTheCapWhenTheSizeIsNotKnownAhead) {
    // The kernel reports files under /proc as empty, yet this one holds well over 16 bytes.
    std::string text;
    std::string error;
    EXPECT_FALSE(df::readTextFile("/proc/self/status", 16, text, error));
    EXPECT_EQ(error, "larger than 16 bytes");
    EXPECT_TRUE(df::readTextFile("/proc/self/status", std::size_t{1024} * 1024, text, error))
        << error;
    EXPECT_GT(text.size(), 16U);
}
#endif

TEST(TextFile, RefusesAMissingFileAndADirectory) {
    const dftest::TempDir dir;
    std::filesystem::create_directory("folder");
    std::string text;
    std::string error;
    EXPECT_FALSE(df::readTextFile("missing.txt", 100, text, error));
    EXPECT_EQ(error, "cannot open");
    EXPECT_FALSE(df::readTextFile("folder", 100, text, error));
    EXPECT_EQ(error, "is a directory");
}

}  // namespace
