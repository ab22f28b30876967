// A scripted game reduced to a digest comes out the same on a second run in the same process, and
// the same as it came out when the golden value below was written down.
#include "GameHarness.h"
#include "df/ViewObject.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {
namespace {

struct ScriptedKey {
    int step;
    df::Keyboard::Key key;
    df::EventKeyboardAction action;
};

/// Two song runs with presses on every lane, one ended by Q and one by the music.
std::vector<ScriptedKey> script() {
    using df::Keyboard::Key;
    std::vector<ScriptedKey> keys;
    const auto tapAt = [&](int step, Key key) {
        keys.push_back({step, key, df::KEY_PRESSED});
        keys.push_back({step + 2, key, df::KEY_RELEASED});
    };
    tapAt(2, df::Keyboard::P);
    tapAt(5, df::Keyboard::NUM1);
    const Key lanes[] = {df::Keyboard::LEFTARROW, df::Keyboard::DOWNARROW, df::Keyboard::UPARROW,
                         df::Keyboard::RIGHTARROW};
    for (int i = 0; i < 40; ++i) {
        tapAt(30 + 7 * i, lanes[i % 4]);
    }
    tapAt(340, df::Keyboard::Q);
    tapAt(360, df::Keyboard::P);
    tapAt(365, df::Keyboard::NUM3);
    return keys;
}

/// One line per step: every object's type, place, activity and visibility, and every counter's
/// value; then the log's messages with their steps.
std::string digestOfRun() {
    Assets assets;
    assets.song_ms = {20000, 20000, 4000};
    const GameRun game(assets);
    std::vector<ScriptedKey> keys = script();
    std::ostringstream digest;
    digest << std::hexfloat;
    std::size_t next = 0;
    while (GameRun::now() < 600) {
        for (; next < keys.size() && keys[next].step == GameRun::now(); ++next) {
            GameRun::push(keys[next].key, keys[next].action);
        }
        GameRun::step();
        digest << GameRun::now() << ":";
        for (const df::Object* p_o : df::WM().getAllObjects(true)) {
            digest << " " << p_o->getType() << "@" << p_o->getPosition().getX() << ","
                   << p_o->getPosition().getY() << (p_o->isActive() ? "a" : "i")
                   << (p_o->isVisible() ? "v" : "h");
            if (const auto* p_view = dynamic_cast<const df::ViewObject*>(p_o)) {
                digest << "[" << p_view->getViewString() << "=" << p_view->getValue() << "]";
            }
        }
        digest << "\n";
    }
    for (const dftest::LogLine& line : logLines()) {
        digest << line.step << " " << line.message << "\n";
    }
    return digest.str();
}

/// FNV-1a over the digest's bytes, as 16 hex digits.
std::string hashOf(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << h;
    return out.str();
}

/// The hash of digestOfRun() on the commit that wrote it down. A change of the game's or the
/// engine's behaviour in these 600 steps changes it; write the new value here only together with
/// a note in the commit saying why the behaviour changed.
#ifdef _WIN32
// The lanes come from the C run-time's rand(), and Microsoft's generator is not glibc's.
constexpr char GOLDEN_DIGEST[] = "8634eeac8c56160c";
#else
constexpr char GOLDEN_DIGEST[] = "f9b4161a20887ea7";
#endif

TEST(Determinism, TheScriptedRunGivesTheGoldenDigest) {
    const std::string digest = digestOfRun();
    EXPECT_EQ(hashOf(digest), GOLDEN_DIGEST)
        << "the scripted run's behaviour changed; its digest now hashes to " << hashOf(digest);
}

TEST(Determinism, TwoRunsInOneProcessGiveTheSameDigest) {
    const std::string first = digestOfRun();
    const std::string second = digestOfRun();
    // The script exercises what it should: spawns, hits, misses and both ends of a run.
    EXPECT_NE(first.find("ARROW SPAWNED AT Step"), std::string::npos);
    EXPECT_NE(first.find("MISS RECEIVED"), std::string::npos);
    EXPECT_NE(first.find("New game over type 1"), std::string::npos);
    EXPECT_NE(first.find("New game over type 2"), std::string::npos);
    std::istringstream a(first);
    std::istringstream b(second);
    std::string line_a;
    std::string line_b;
    int line = 0;
    while (std::getline(a, line_a)) {
        ++line;
        ASSERT_TRUE(std::getline(b, line_b)) << "the second run is shorter, from line " << line;
        ASSERT_EQ(line_a, line_b) << "first difference at line " << line;
    }
    EXPECT_FALSE(std::getline(b, line_b)) << "the second run is longer";
}

}  // namespace
}  // namespace gametest
