#include "GameOver.h"

#include "GameStart.h"
#include "Lane.h"
#include "SongSelect.h"
#include "TimingLabel.h"
#include "df/EventStep.h"
#include "df/Sprite.h"
#include "df/WorldManager.h"

#include <array>

namespace {

/// The engine's default type of a plain view object: the two counters carry it.
constexpr char COUNTER_TYPE[] = "ViewObject";

/// The types the clearing walk removes, tested in this order.
constexpr std::array<const char*, 11> CLEARED_TYPES{
    SONG_SELECT_TYPE,
    COUNTER_TYPE,
    LANES[LANE_DOWN].target_type,
    LANES[LANE_LEFT].target_type,
    LANES[LANE_RIGHT].target_type,
    LANES[LANE_UP].target_type,
    LANES[LANE_DOWN].moving_type,
    LANES[LANE_LEFT].moving_type,
    LANES[LANE_RIGHT].moving_type,
    LANES[LANE_UP].moving_type,
    TIMING_LABEL_TYPE,  // only there with show_timing
};

}  // namespace

GameOver::GameOver() {
    setType(GAME_OVER_TYPE);
    if (setSprite("gameover") == 0) {
        // One draw per step: frames × slowdown draws show every frame exactly once.
        const df::Sprite* p_sprite = getAnimation().getSprite();
        m_time_to_live = p_sprite->getFrameCount() * p_sprite->getSlowdown();
    }
    setLocation(df::CENTER_CENTER);
    registerInterest(df::STEP_EVENT);
}

GameOver::~GameOver() {
    // The world hands out a copy, so marking objects does not disturb the walk.
    for (df::Object* p_o : df::WM().getAllObjects(true)) {
        for (const char* type : CLEARED_TYPES) {
            if (p_o->getType() == type) {
                df::WM().markForDelete(p_o);
                break;
            }
        }
        if (p_o->getType() == TITLE_SCREEN_TYPE) {
            p_o->setActive(true);
            if (auto* p_title = dynamic_cast<GameStart*>(p_o)) {
                p_title->playMusic();
            }
        }
    }
}

int GameOver::eventHandler(const df::Event* p_e) {
    if (p_e->getType() == df::STEP_EVENT) {
        step();
        return 1;
    }
    return 0;
}

// The sprite, not the view object's text.
int GameOver::draw() { return df::Object::draw(); }  // NOLINT(bugprone-parent-virtual-call)

void GameOver::step() {
    --m_time_to_live;
    if (m_time_to_live <= 0) {
        df::WM().markForDelete(this);
    }
}
