/*
 * Gives the tests a private working directory, a repeatable engine configuration and ways to read
 * back the log the engine leaves there. The fixture at the end ties these together: it enters a
 * fresh directory, starts the engine with the headless settings, and on the way out shuts the
 * engine down before the directory goes. The log's name is relative, so the current directory,
 * which belongs to the whole process, decides where it lands. The log helpers build on readLog,
 * and gameLines walks the raw text beside it.
 */
#include "TestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace dftest {

namespace {

// An empty value removes the variable on both platforms, so ScopedEnv needs only this one call to
// set, unset and restore.
void setEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);  // what getenv sees there; an empty value removes the variable
#else
    if (*value == '\0') {
        unsetenv(name);
    } else {
        setenv(name, value, 1);
    }
#endif
}

}  // namespace

// Only the pointer to the name is kept, so the name must outlive the object; a string literal
// does.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // The old value is copied before setEnv runs, because getenv's pointer may not survive a
    // change to the environment.
    if (const char* old = std::getenv(name)) {
        m_old = old;
        m_had = true;
    }
    setEnv(name, value.c_str());
}

ScopedEnv::~ScopedEnv() { setEnv(m_name, m_had ? m_old.c_str() : ""); }

TempDir::TempDir() : m_previous(std::filesystem::current_path()) {
    // A random name that nobody else has created: create_directory says whether it made it.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // An empty m_path means no directory has been made yet. A name already taken makes
    // create_directory return false, and the next attempt draws another; after 100 failures the
    // constructor throws.
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        std::array<char, 24> name{};
        // The mask keeps 48 bits, which is 12 hex digits: 7 characters of prefix, 12 digits and
        // the terminator take 20 of the 24 bytes.
        std::snprintf(name.data(), name.size(), "dftest-%012llx",
                      static_cast<unsigned long long>(random() & 0xffffffffffffULL));
        std::error_code ec;
        if (std::filesystem::create_directory(base / name.data(), ec)) {
            m_path = base / name.data();
        }
    }
    if (m_path.empty()) {
        throw std::runtime_error("cannot create a temporary directory in " + base.string());
    }
    std::filesystem::current_path(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leave the directory before deleting it, since some systems refuse to remove a current
    // directory. The error_code overloads keep the destructor from throwing on a file system
    // error.
    std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
}

int runProgram(const std::filesystem::path& program, const std::string& arguments) {
#ifdef _WIN32
    // A path without a drive is the build machine's, whose root wine shows as drive Z:.
    const std::filesystem::path full = program.has_root_name() ? program : "Z:" / program;
    const std::string command = "\"" + full.lexically_normal().make_preferred().string() + "\" " +
                                arguments + " > NUL 2>&1";
    // The C run-time's system gives the program's exit code itself.
    return std::system(command.c_str());
#else
    // The quotes keep a program path with blanks in one piece. The arguments go in as they are, so
    // the shell splits them and the caller quotes where needed.
    const std::string command = "'" + program.string() + "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The status from system is an encoded wait status here: exit code 3 arrives as 768, and
    // WEXITSTATUS turns it back into 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
// WAV numbers are little-endian, so the low byte goes first whatever the machine's own order:
// 0x1234 is written as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v & 0xFFU), static_cast<char>(v >> 8U)};
    out.write(b.data(), 2);
}
void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((v >> (8U * static_cast<unsigned>(i))) & 0xFFU);
        out.write(&c, 1);
    }
}
}  // namespace

void writeWav(const std::filesystem::path& path, int64_t frames, int rate) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    const auto data_bytes = static_cast<uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36. With 3000 frames the data is 6000 bytes and this
    // field 6036.
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (int64_t i = 0; i < frames; ++i) {
        const double s =
            2000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate);
        // Through int16_t first, because converting a negative double straight to an unsigned type
        // is undefined. A sample of -1.5 becomes -1 and then 0xFFFF.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
}

df::Configuration headlessConfig() {
    df::Configuration c;
    c.display = df::Configuration::Display::HEADLESS;
    c.clock = df::Configuration::ClockMode::VIRTUAL;
    c.audio = df::Configuration::Audio::SIMULATED;
    c.font_file = DF_TEST_FONT;
    c.random_seed = 1;
    c.log_file = "test.log";
    return c;
}

std::string headlessConfigText(const std::string& extra) {
    // The key of a "key = value" line, without the blanks around it.
    const auto keyOf = [](std::string_view line) {
        // Without an equals sign find gives npos and the whole line is taken. "  clock = real"
        // gives "clock", and a line of blanks gives an empty key.
        line = line.substr(0, line.find('='));
        const std::size_t first = line.find_first_not_of(" \t");
        return first == std::string_view::npos
                   ? std::string()
                   : std::string(line.substr(first, line.find_last_not_of(" \t") - first + 1));
    };
    // A key in extra replaces its default line, since the engine logs a key that is set twice; a
    // comment keeps its place, so the extra lines keep their numbers.
    std::vector<std::string> overridden;
    std::istringstream extra_lines(extra);
    for (std::string line; std::getline(extra_lines, line);) {
        // A commented setting such as "# clock = real" gets the key "# clock", which matches no
        // default, so the default stays in force.
        if (line.find('=') != std::string::npos) {
            overridden.push_back(keyOf(line));
        }
    }
    const std::string defaults[] = {
        "display = headless", "clock = virtual",
        "audio = simulated",  std::string("font_file = ") + DF_TEST_FONT,
        "random_seed = 1",    "log_file = test.log"};
    std::string text;
    for (const std::string& line : defaults) {
        const std::string key = keyOf(line);
        const bool replaced =
            std::find(overridden.begin(), overridden.end(), key) != overridden.end();
        text += (replaced ? "# " + key + ": set below" : line) + "\n";
    }
    return text + extra;
}

std::vector<LogLine> readLog(const std::filesystem::path& path) {
    std::vector<LogLine> lines;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        LogLine l;
        std::istringstream ls(line);
        std::string word;
        // The layout is seconds, the word step, the number and exactly two blanks: "0.033 step 1
        // hello" gives 0.033, 1 and "hello". Further blanks belong to the message, as getline does
        // not skip them.
        if (ls >> l.seconds >> word >> l.step && word == "step" && ls.get() == ' ' &&
            ls.get() == ' ') {
            std::getline(ls, l.message);
        } else {
            // A failed parse may have filled some fields already, so the whole entry is replaced.
            l = LogLine{0, -1, line};
        }
        lines.push_back(l);
    }
    return lines;
}

std::vector<std::string> logMessages(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& l : readLog(path)) {
        out.push_back(l.message);
    }
    return out;
}

bool isPlatformLine(const std::string& message) {
    // The pads' PAD: lines are not among them: a replay writes them again.
    static const std::array<std::string_view, 8> tags = {
        "GAME: ", "CONFIG: ", "DISPLAY: ", "INPUT: ", "AUDIO: ", "REPLAY: ", "SFML: ", "pacing: "};
    return std::ranges::any_of(tags,
                               [&](std::string_view tag) { return message.starts_with(tag); });
}

std::vector<std::string> gameLines(const std::filesystem::path& path, int last_step) {
    std::vector<std::string> out;
    std::istringstream in(readFile(path));
    std::string line;
    // readLog gives one entry for each line of the file, so reading one raw line per entry keeps
    // the two in step. The getline must therefore come before the filter.
    for (const LogLine& l : readLog(path)) {
        std::getline(in, line);
        // Lines that readLog could not parse have step -1 and so pass any last_step from -1 up.
        if (l.step <= last_step && !isPlatformLine(l.message)) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace dftest

#include "df/GameManager.h"
#include "df/LogManager.h"

namespace dftest {

void HeadlessEngineTest::SetUp() {
    // The directory comes first: the log's relative name is resolved against it. configure runs
    // after the defaults are filled in, so its changes win.
    m_dir = std::make_unique<TempDir>();
    df::Configuration config = headlessConfig();
    configure(config);
    ASSERT_EQ(df::GM().startUp(config), 0) << readFile("test.log");
    // messages() reads the log from disk while the engine is still running, so lines must not wait
    // in a buffer.
    df::LM().setFlush(true);
}

void HeadlessEngineTest::TearDown() {
    // The engine stops while its working directory still exists; resetting m_dir then restores the
    // previous one and deletes the log.
    df::GM().shutDown();
    m_dir.reset();
}

void HeadlessEngineTest::steps(int n) {
    for (int i = 0; i < n; ++i) {
        df::GM().step();
    }
}

std::vector<std::string> HeadlessEngineTest::messages() { return logMessages("test.log"); }

}  // namespace dftest
