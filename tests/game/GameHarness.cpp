/*
 * Runs the real game inside a test and reads back what it did. A GameRun first writes its assets,
 * then resets class-level state and starts the engine; after that, keys are queued by step number
 * and take effect as the steps run. The free functions hold no state of their own: they search the
 * engine's world or the log at the moment of the call, so they need a started game and reflect
 * only the steps run so far.
 */
#include "GameHarness.h"

#include "DownArrowMoving.h"
#include "LeftArrowMoving.h"
#include "RightArrowMoving.h"
#include "StartUp.h"
#include "UpArrowMoving.h"
#include "df/GameManager.h"
#include "df/InputManager.h"
#include "df/ViewObject.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace gametest {

namespace {

constexpr int WAV_RATE = 1000;  // one frame per millisecond: lengths are exact

// The frame count comes from the vector, but width and height are written as given and not
// compared with the rows, so callers must keep them in agreement.
std::string spriteText(const std::vector<std::vector<std::string>>& frames, int width, int height,
                       int slowdown) {
    std::ostringstream out;
    out << "frames " << frames.size() << "\nwidth " << width << "\nheight " << height
        << "\nslowdown " << slowdown << "\ncolor white\n";
    for (const auto& rows : frames) {
        out << "frame\n";
        for (const std::string& row : rows) {
            out << row << "\n";
        }
    }
    return out.str();
}

// Compares whole paths, so an entry must be spelled exactly as in writeFixtures; a misspelt one
// leaves nothing out and raises no failure.
bool omitted(const Assets& assets, const std::string& file) {
    return std::ranges::find(assets.omit, file) != assets.omit.end();
}

}  // namespace

void writeFixtures(const Assets& assets) {
    // Written directly rather than through put, so the omit list cannot remove the configuration.
    dftest::writeFile("df-config.txt", dftest::headlessConfigText(assets.extra_config));
    const auto put = [&](const std::string& file, const std::string& text) {
        if (!omitted(assets, file)) {
            dftest::writeFile(file, text);
        }
    };
    const auto putWav = [&](const std::string& file, int ms) {
        if (!omitted(assets, file)) {
            dftest::writeWav(file, ms, WAV_RATE);
        }
    };
    if (assets.sprites) {
        put("sprites/leftarrow-spr.txt", spriteText({{" /   ", "<==  ", " \\   "}}, 5, 3, 1));
        put("sprites/downarrow-spr.txt", spriteText({{" | | ", " | | ", " \\_/ "}}, 5, 3, 1));
        put("sprites/uparrow-spr.txt", spriteText({{" /^\\ ", " | | ", " | | "}}, 5, 3, 1));
        put("sprites/rightarrow-spr.txt", spriteText({{"   \\ ", "  ==>", "   / "}}, 5, 3, 1));
        put("sprites/titlescreen-spr.txt", spriteText({{TITLE_TEXT}}, 5, 1, 1));
        put("sprites/songselect-spr.txt", spriteText({{"SONGS"}}, 5, 1, 1));
        // From 10 on the text would be "#10#", four characters in a sprite declared 3 wide.
        EXPECT_TRUE(assets.gameover_frames >= 1 && assets.gameover_frames <= 9)
            << "the game-over fixture has room for 1 to 9 frames";
        std::vector<std::vector<std::string>> frames;
        for (int f = 1; f <= assets.gameover_frames; ++f) {
            frames.push_back({gameOverFrameText(f)});
        }
        put("sprites/gameover-spr.txt", spriteText(frames, 3, 1, assets.gameover_slowdown));
    }
    if (assets.sounds) {
        putWav("sounds/tetris.wav", assets.song_ms[0]);
        putWav("sounds/Travelers.wav", assets.song_ms[1]);
        putWav("sounds/Weight of the World.wav", assets.song_ms[2]);
        putWav("sounds/titlemusic.wav", assets.title_ms);
    }
}

std::string gameOverFrameText(int frame) { return "#" + std::to_string(frame) + "#"; }

// m_dir is constructed before this body runs and destroyed after the destructor's body, so the
// engine shuts down while its directory still exists.
GameRun::GameRun(const Assets& assets) {
    writeFixtures(assets);
    resetClassLevelState();
    m_started = startUpGame();
}

GameRun::~GameRun() {
    // A failed start-up has already shut the engine down.
    if (m_started) {
        df::GM().shutDown();
    }
}

int GameRun::now() { return df::GM().getStepCount(); }

void GameRun::push(df::Keyboard::Key key, df::EventKeyboardAction action) {
    df::IM().pushKey(now(), key, action);
}

// Needs two steps to play out: called at step 5, it queues the press for 5 and the release for 6.
void GameRun::tap(df::Keyboard::Key key) {
    df::IM().pushKey(now(), key, df::KEY_PRESSED);
    df::IM().pushKey(now() + 1, key, df::KEY_RELEASED);
}

void GameRun::step(int n) {
    for (int i = 0; i < n; ++i) {
        df::GM().step();
    }
}

// The target step itself is not run, and a target already reached or passed does nothing.
void GameRun::stepTo(int target) {
    while (now() < target) {
        df::GM().step();
    }
}

// Called at step 0, P is pressed in 0 and the song key in 1, step(2) runs 1 and 2, and the result
// is 1 while now() is 3.
int GameRun::chooseSong(df::Keyboard::Key song_key) {
    tap(df::Keyboard::P);
    step();
    const int choice = now();
    tap(song_key);
    step(2);
    return choice;
}

// The pointers still belong to the world; a later step may delete the objects, so don't keep them
// across steps.
std::vector<df::Object*> objectsOfType(const std::string& type) {
    std::vector<df::Object*> out;
    for (df::Object* p_o : df::WM().getAllObjects(true)) {
        if (p_o->getType() == type) {
            out.push_back(p_o);
        }
    }
    return out;
}

std::size_t countOf(const std::string& type) { return objectsOfType(type).size(); }

df::Object* theOne(const std::string& type) {
    const std::vector<df::Object*> all = objectsOfType(type);
    if (all.size() != 1) {
        ADD_FAILURE() << "expected one object of type " << type << ", found " << all.size();
        return nullptr;
    }
    return all.front();
}

// Both counters have the type "ViewObject", so they are told apart by their view string. With
// several matches the last value is returned after the failure.
std::optional<int> counter(const std::string& view_string) {
    std::optional<int> value;
    for (df::Object* p_o : df::WM().getAllObjects(true)) {
        const auto* p_view = dynamic_cast<const df::ViewObject*>(p_o);
        if (p_view != nullptr && p_view->getViewString() == view_string) {
            if (value) {
                ADD_FAILURE() << "more than one counter \"" << view_string << "\"";
            }
            value = p_view->getValue();
        }
    }
    return value;
}

std::vector<dftest::LogLine> logLines() { return dftest::readLog("test.log"); }

std::vector<int> stepsOf(const std::string& message) {
    std::vector<int> steps;
    for (const dftest::LogLine& line : logLines()) {
        if (line.message == message) {
            steps.push_back(line.step);
        }
    }
    return steps;
}

std::vector<int> spawnSteps() {
    static const std::string prefix = "ARROW SPAWNED AT Step: ";
    std::vector<int> steps;
    for (const dftest::LogLine& line : logLines()) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (line.message.rfind(prefix, 0) == 0) {
            const int named = std::stoi(line.message.substr(prefix.size()));
            EXPECT_EQ(named, line.step) << "a spawn line names another step than its own";
            steps.push_back(named);
        }
    }
    return steps;
}

df::Object* newMoving(TestLane lane) {
    switch (lane) {
        case LEFT:
            return new LeftArrowMoving;
        case DOWN:
            return new DownArrowMoving;
        case UP:
            return new UpArrowMoving;
        case RIGHT:
            // Leaves the switch for the final return, so every path returns an arrow.
            break;
    }
    return new RightArrowMoving;
}

df::Object* placeMoving(TestLane lane, float y) {
    df::Object* p_arrow = newMoving(lane);
    p_arrow->setPosition(df::Vector(p_arrow->getPosition().getX(), y));
    return p_arrow;
}

}  // namespace gametest
