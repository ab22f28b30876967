/*
 * Turns keyboard events into one-cell sideways moves along the bottom row and ends the game on Q;
 * the interest registered in the constructor is what brings those events to the handler.
 */
#include "Bucket.h"

#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/WorldManager.h"

namespace raincatch {

Bucket::Bucket() {
    setType("Bucket");
    setSprite("bucket");
    setSolidness(df::SOFT);
    const df::Box world = df::WM().getBoundary();
    // Rows count from 0, so in a world of 40 by 16 this is (20, 15), the bottom row.
    setPosition(df::Vector(world.getHorizontal() / 2, world.getVertical() - 1));
    registerInterest(df::KEYBOARD_EVENT);
}

int Bucket::eventHandler(const df::Event* p_e) {
    if (p_e->getType() != df::KEYBOARD_EVENT) {
        return 0;
    }
    const auto* p_key = static_cast<const df::EventKeyboard*>(p_e);
    if (p_key->getKeyboardAction() == df::KEY_PRESSED && p_key->getKey() == df::Keyboard::Q) {
        df::LM().writeMessage("raincatch: quit");
        df::GM().setGameOver();
        return 1;
    }
    // Held keys arrive once a step, after the press: moving on both would move twice at once.
    if (p_key->getKeyboardAction() != df::KEY_DOWN) {
        return 0;
    }
    float dx = 0;
    if (p_key->getKey() == df::Keyboard::LEFTARROW) {
        dx = -1;
    } else if (p_key->getKey() == df::Keyboard::RIGHTARROW) {
        dx = 1;
    } else {
        return 0;
    }
    const df::Vector to(getPosition().getX() + dx, getPosition().getY());
    // The whole bucket stays inside the world.
    const float half = getBox().getHorizontal() / 2;
    // Half the box must fit on either side of the position: a box 4 wide in a world 40 wide keeps
    // x from 2 to 38.
    if (to.getX() - half >= 0 && to.getX() + half <= df::WM().getBoundary().getHorizontal()) {
        df::WM().moveObject(this, to);
    }
    // A move refused at the edge still counts as handled.
    return 1;
}

}  // namespace raincatch
