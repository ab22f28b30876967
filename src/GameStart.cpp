/*
 * Shows the title screen and reacts to its keys. Starting a song select does not remove the
 * screen: it pauses the music and goes inactive, until the game-over screen activates it again and
 * calls playMusic.
 */
#include "GameStart.h"

#include "SongSelect.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"

GameStart::GameStart() {
    setType(TITLE_SCREEN_TYPE);
    setSprite("titlescreen");
    setLocation(df::CENTER_CENTER);
    registerInterest(df::KEYBOARD_EVENT);
    // Has to be fetched before playMusic, which does nothing while the pointer is null.
    m_p_music = df::RM().getMusic("title music");
    playMusic();
}

int GameStart::eventHandler(const df::Event* p_e) {
    if (p_e->getType() != df::KEYBOARD_EVENT) {
        return 0;
    }
    const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
    // Other keyboard actions, such as a release, are ignored, so one keystroke acts once.
    if (p_key == nullptr || p_key->getKeyboardAction() != df::KEY_PRESSED) {
        return 0;
    }
    if (p_key->getKey() == df::Keyboard::P) {
        start();
    } else if (p_key->getKey() == df::Keyboard::Q) {
        df::GM().setGameOver(true);
    }
    return 1;
}

// The sprite, not the view object's text.
int GameStart::draw() { return df::Object::draw(); }  // NOLINT(bugprone-parent-virtual-call)

void GameStart::playMusic() {
    if (m_p_music != nullptr) {
        m_p_music->play(true);
    }
}

void GameStart::start() {
    // Paused, not stopped: the game-over screen's playMusic resumes it where it was.
    if (m_p_music != nullptr) {
        m_p_music->pause();
    }
    // Keeps the object in the world, where the game-over screen looks for it by type.
    setActive(false);
    new SongSelect;
}
