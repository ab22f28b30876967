// Symbolic links, /dev/null and the system's wording of file errors are POSIX's here.
#if !defined(_WIN32)

#include "TestSupport.h"
#include "df/GameInputs.h"
#include "df/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using dftest::ScopedEnv;

// Returns the matching messages whole and in log order, so callers can count them, index them or
// just ask whether there were any.
std::vector<std::string> linesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& m : dftest::logMessages(log)) {
        // Searching backwards from position 0 can match only at the very start, so the prefix
        // appearing later in a message does not count.
        if (m.rfind(prefix, 0) == 0) {
            found.push_back(m);
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// The configuration file named by DF_CONFIG must be read; the default one may be missing.

struct NamedConfigCase {
    const char* name;
    std::function<void()> make;  ///< makes "cfg" what the case needs
    const char* path;            ///< DF_CONFIG
    const char* reason;          ///< what the CONFIG line ends with
};

// Each case makes the same path unreadable in a different way. A directory is the odd one: POSIX
// lets it be opened for reading and fails only the read itself, so a check on opening alone would
// let it pass as an empty configuration.
TEST(NamedConfiguration, ThatCannotBeReadFailsStartUpWithOneLine) {
    namespace fs = std::filesystem;
    const std::vector<NamedConfigCase> cases = {
        {"missing", [] {}, "cfg.txt", "No such file or directory"},
        {"a symlink loop", [] { fs::create_symlink("cfg.txt", "cfg.txt"); }, "cfg.txt",
         "Too many levels of symbolic links"},
        {"under a regular file", [] { dftest::writeFile("cfg.txt", "frame_time = 20\n"); },
         "cfg.txt/inner.txt", "Not a directory"},
        {"a directory", [] { fs::create_directory("cfg.txt"); }, "cfg.txt", "is a directory"},
    };
    for (const NamedConfigCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Made anew for each case, because the cases put different things at the same name. It is
        // declared before the ScopedEnv objects, so it is destroyed after them.
        const dftest::TempDir dir;
        k.make();
        const ScopedEnv config("DF_CONFIG", k.path);
        // The log has to be named through the environment, since this run has no readable
        // configuration file to take a log name from.
        const ScopedEnv log("DF_LOG", "test.log");
        EXPECT_EQ(df::GM().startUp(), -1);
        // Called even though start-up failed: every case uses the same manager, and the log is
        // read only after this.
        df::GM().shutDown();
        const std::vector<std::string> lines = linesStartingWith("test.log", "CONFIG: ");
        // An assertion rather than an expectation, because lines[0] is read below and an empty
        // vector has no such element.
        ASSERT_EQ(lines.size(), 1U) << dftest::readFile("test.log");
        const std::string start = std::string("CONFIG: ") + k.path +
                                  ": cannot read the configuration file named by DF_CONFIG: ";
        // Comparing the cut-off start, instead of testing for it, makes a failure print both
        // texts. A line shorter than the expected start is compared whole.
        EXPECT_EQ(lines[0].substr(0, start.size()), start);
        EXPECT_NE(lines[0].find(k.reason), std::string::npos) << lines[0];
        EXPECT_TRUE(linesStartingWith("test.log", "GAME: starting").empty())
            << "nothing starts on a configuration the player did not get";
    }
}

// The result of startUp is dropped on purpose: it depends on whether the machine can open the
// default window, while the test is only about what reaches the log.
TEST(NamedConfiguration, AMissingDefaultFileMeansTheDefaultsSilently) {
    const dftest::TempDir dir;
    const ScopedEnv log("DF_LOG", "test.log");
    const ScopedEnv display("DISPLAY", "");  // the defaults open a window: let it fail at once
    (void)df::GM().startUp();
    df::GM().shutDown();
    EXPECT_TRUE(linesStartingWith("test.log", "CONFIG: ").empty()) << dftest::readFile("test.log");
    // Shows that start-up got past the configuration, so the missing CONFIG line above does not
    // merely come from stopping early.
    EXPECT_FALSE(linesStartingWith("test.log", "GAME: starting").empty());
}

// ---------------------------------------------------------------------------------------------
// Outputs that would overwrite the run's inputs, or each other, fail start-up before any of them
// is opened.

struct ClashCase {
    const char* name;
    std::string config;    ///< extra configuration lines
    const char* expected;  ///< the start of the message, after its tag
    bool on_stderr;        ///< the log is one of the two, so the message goes to stderr
};

// The cases reach one file by equal names, by a detour through a folder, by symbolic and hard
// links, and by names of files that do not exist yet, so comparing the configured strings would
// not be enough. The message repeats the path as the configuration spells it, as in
// (./sub/../df-config.txt). An output placed under an input folder is refused for its place alone,
// even when no such file exists, as with sprites/sub/new.replay.
TEST(OutputClash, FailsStartUpNamingBothSettingsAndTouchesNothing) {
    namespace fs = std::filesystem;
    const std::vector<ClashCase> cases = {
        {"log over the configuration", "log_file = df-config.txt\n",
         "log_file and the configuration file name the same file (df-config.txt)", true},
        {"log over it by another name", "log_file = ./sub/../df-config.txt\n",
         "log_file and the configuration file name the same file (./sub/../df-config.txt)", true},
        {"log over it through a link", "log_file = link.txt\n",
         "log_file and the configuration file name the same file (link.txt)", true},
        {"frame dump over the input script", "frame_dump = input.txt\n",
         "frame_dump and input_script name the same file (input.txt)", false},
        {"frame dump over the log", "frame_dump = test.log\n",
         "log_file and frame_dump name the same file (test.log)", true},
        {"replay over the font", "replay_record = df-font.ttf\n",
         "replay_record and font_file name the same file (df-font.ttf)", false},
        {"replay over an asset", "replay_record = sounds/tune.wav\n",
         "replay_record (sounds/tune.wav) is inside the game's input folder sounds", false},
        {"replay new in an asset folder", "replay_record = sprites/sub/new.replay\n",
         "replay_record (sprites/sub/new.replay) is inside the game's input folder sprites", false},
        {"two outputs, neither there yet", "frame_dump = out.txt\nreplay_record = out.txt\n",
         "frame_dump and replay_record name the same file (out.txt)", false},
        {"replay over a linked asset's target", "replay_record = store/tune2.wav\n",
         "replay_record and sounds/linked.wav in the game's input folder sounds name the same "
         "file (store/tune2.wav)",
         false},
        {"log over a linked sprite's target", "log_file = store/arrow.txt\n",
         "log_file and sprites/arrow.txt in the game's input folder sprites name the same file "
         "(store/arrow.txt)",
         true},
        {"frame dump over a hard link of an asset", "frame_dump = hard.wav\n",
         "frame_dump and sounds/tune.wav in the game's input folder sounds name the same file "
         "(hard.wav)",
         false},
        {"replay where a dangling asset link leads", "replay_record = store/later.wav\n",
         "replay_record and sounds/later.wav in the game's input folder sounds name the same "
         "file (store/later.wav)",
         false},
        {"replay recorded over the one played",
         "replay_play = play.replay\n"
         "replay_record = play.replay\n",
         "replay_record and replay_play name the same file (play.replay)", false},
    };
    for (const ClashCase& k : cases) {
        SCOPED_TRACE(k.name);
        const dftest::TempDir dir;
        // A copy of the font: a failed check must never reach the system's.
        fs::copy_file(DF_TEST_FONT, "df-font.ttf");
        // The text is kept in a variable because it is compared with the file after the run. The
        // case's own lines come last, after the settings shared by all cases.
        const std::string config = dftest::headlessConfigText(
            "font_file = df-font.ttf\ninput_script = input.txt\n" + k.config);
        dftest::writeFile("df-config.txt", config);
        dftest::writeFile("input.txt", "3 press A\n");
        dftest::writeFile("sounds/tune.wav", "RIFF");
        fs::create_directories("sprites/sub");
        // Needed by ./sub/../df-config.txt: POSIX resolves that path only if sub exists.
        fs::create_directory("sub");
        fs::create_symlink("df-config.txt", "link.txt");
        // Assets that lead out of their folders: links to files kept elsewhere, one to a file
        // not made yet, and a hard link from outside.
        dftest::writeFile("store/tune2.wav", "RIFF2");
        dftest::writeFile("store/arrow.txt", "sprite");
        // A relative link target counts from the link's own folder, so ../store/tune2.wav seen
        // from sounds is store/tune2.wav, the very path the replay case writes to.
        fs::create_symlink("../store/tune2.wav", "sounds/linked.wav");
        fs::create_symlink("../store/arrow.txt", "sprites/arrow.txt");
        // The target is never created here. An output opened at store/later.wav would bring it
        // into being and so become the asset that this link names.
        fs::create_symlink("../store/later.wav", "sounds/later.wav");
        // A hard link has no target to follow: both names are the same file, and only the file's
        // identity shows it. Writing to hard.wav would change sounds/tune.wav.
        fs::create_hard_link("sounds/tune.wav", "hard.wav");
        const std::string font = dftest::readFile("df-font.ttf");
        // The folders are set outside the configuration and outlive a run, so they must be given
        // before startUp and are emptied again below for the tests that follow.
        df::setGameInputs({"sprites", "sounds"});
        // Only start-up is captured. The capture must be ended before the next case begins one, as
        // GoogleTest allows a single stderr capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(df::GM().startUp(), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        df::GM().shutDown();
        df::setGameInputs({});
        // When the log is itself one of the clashing files, it cannot be opened to report the
        // clash, so the message is looked for on stderr instead.
        const std::string where = k.on_stderr ? err : dftest::readFile("test.log");
        EXPECT_NE(where.find(k.expected), std::string::npos)
            << "stderr: " << err << "log: " << dftest::readFile("test.log");
        // From here on the inputs are compared byte for byte: a refusal that came after opening an
        // output would already have truncated one of them.
        EXPECT_EQ(dftest::readFile("df-config.txt"), config) << "an input was overwritten";
        EXPECT_EQ(dftest::readFile("input.txt"), "3 press A\n");
        EXPECT_EQ(dftest::readFile("sounds/tune.wav"), "RIFF");
        EXPECT_EQ(dftest::readFile("store/tune2.wav"), "RIFF2");
        EXPECT_EQ(dftest::readFile("store/arrow.txt"), "sprite");
        EXPECT_FALSE(fs::exists("store/later.wav")) << "an output was opened before the check";
        EXPECT_EQ(dftest::readFile("df-font.ttf"), font);
        EXPECT_FALSE(fs::exists("out.txt")) << "an output was opened before the check";
        EXPECT_FALSE(fs::exists("sprites/sub/new.replay"));
        if (k.on_stderr) {
            EXPECT_FALSE(linesStartingWith("test.log", "GAME: starting").size() > 0U);
        }
    }
}

// Guards against a check that is too strict. Both outputs name /dev/null, which would be a clash
// for a regular file, but a device keeps nothing that could be overwritten.
TEST(OutputClash, OutputsOnDevicesAndApartFromTheInputsAreFine) {
    const dftest::TempDir dir;
    dftest::writeFile("df-config.txt",
                      dftest::headlessConfigText("frame_dump = /dev/null\nreplay_record = "
                                                 "/dev/null\nlog_file = sub/test.log\n"));
    // Made before startUp so that the log, sub/test.log, has a folder to be opened in; it lies
    // outside both input folders.
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory("sprites");
    df::setGameInputs({"sprites", "sounds"});  // "sounds" is not there: no matter
    EXPECT_EQ(df::GM().startUp(), 0) << dftest::readFile("sub/test.log");
    df::GM().shutDown();
    df::setGameInputs({});
}

}  // namespace

#endif
