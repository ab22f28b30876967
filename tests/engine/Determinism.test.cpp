/*
 * Runs one scripted headless game twice in the same process and requires identical text digests.
 * The director reacts to step and key events by creating movers, which climb past fixed posts and
 * log their collisions and exits. Those log lines, together with periodic object positions, form
 * the digest, so a difference in random numbers, object ids, order or movement shows up as unequal
 * strings.
 */
#include "TestSupport.h"
#include "df/EventCollision.h"
#include "df/EventKeyboard.h"
#include "df/EventOut.h"
#include "df/EventStep.h"
#include "df/GameManager.h"
#include "df/InputManager.h"
#include "df/LogManager.h"
#include "df/Object.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

/// Moves up, logs collisions and leaving the world, and removes itself when out.
class Mover : public df::Object {
public:
    explicit Mover(float x) {
        setType("Mover");
        setSolidness(df::SOFT);
        setPosition({x, 20});
        // From y 20 at 0.6 a step, a mover is near the posts' row, y 10, after 17 steps (9.8) and
        // above y 0 after 34 (-0.4).
        setVelocity({0, -0.6F});
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::OUT_EVENT) {
            df::LM().writeLog("out %d", getId());
            df::WM().markForDelete(this);
        } else if (p_e->getType() == df::COLLISION_EVENT) {
            df::LM().writeLog("hit %d", getId());
        }
        return 0;
    }
};

/// Spawns a mover in a random column every few steps; a key press spawns one at once.
class Director : public df::Object {
public:
    Director() {
        setSolidness(df::SPECTRAL);
        for (int x = 0; x < 80; x += 10) {  // posts for the movers to pass over
            auto* post = new df::Object;
            post->setSolidness(df::SOFT);
            post->setPosition({static_cast<float>(x), 10});
        }
        registerInterest(df::STEP_EVENT);
        registerInterest(df::KEYBOARD_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT && df::GM().getStepCount() % 5 == 0) {
            // The column is 0, 10, ... 70, the same eight values the posts use, so each mover's
            // path crosses a post. Nothing here seeds the generator: equal digests need it to
            // start from the same state in both runs.
            new Mover(static_cast<float>(std::rand() % 8) * 10.0F);
        } else if (p_e->getType() == df::KEYBOARD_EVENT &&
                   dynamic_cast<const df::EventKeyboard*>(p_e)->getKeyboardAction() ==
                       df::KEY_PRESSED) {
            // Only the press counts, so a held key adds no further movers.
            new Mover(30);
        }
        return 0;
    }
};

/// Runs the scripted scenario and reduces it to object types, positions and log lines.
std::string runScenario() {
    dftest::TempDir dir;
    dftest::writeFile("keys.txt", "7 press Space\n9 release Space\n30 press A\n31 release A\n");
    df::Configuration config = dftest::headlessConfig();
    config.input_script = "keys.txt";
    config.max_steps = 120;
    EXPECT_EQ(df::GM().startUp(config), 0);
    new Director;
    std::ostringstream digest;
    while (!df::GM().getGameOver()) {
        df::GM().step();
        if (df::GM().getStepCount() % 10 == 0) {
            for (const df::Object* p_o : df::WM().getAllObjects(true)) {
                digest << p_o->getType() << '@' << p_o->getPosition().getX() << ','
                       << p_o->getPosition().getY() << ' ';
            }
            digest << '\n';
        }
    }
    df::GM().shutDown();
    // The log adds ids through the hit and out lines, so numbering must also repeat between runs.
    for (const auto& line : dftest::readLog("test.log")) {
        digest << line.step << ' ' << line.message << '\n';
    }
    return digest.str();
}

TEST(Determinism, AScriptedHeadlessRunGivesTheSameDigestEveryTime) {
    const std::string first = runScenario();
    const std::string second = runScenario();
    // Without these two checks, runs in which nothing collided or left could still compare equal.
    EXPECT_NE(first.find("out "), std::string::npos);
    EXPECT_NE(first.find("hit "), std::string::npos);
    EXPECT_EQ(first, second) << first;
}

}  // namespace
