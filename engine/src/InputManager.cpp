#include "df/InputManager.h"

#include "EventRegistry.h"
#include "Replay.h"
#include "df/DisplayManager.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "platform/Controls.h"
#include "platform/InputSource.h"
#include "platform/JoystickApi.h"
#include "platform/Platform.h"
#include "platform/sfml/SfmlDisplay.h"

namespace df {

InputManager::InputManager()
    : Manager("InputManager"), m_p_interests(std::make_unique<EventRegistry>()) {}

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

int InputManager::startUp(const Configuration& config) {
    m_down.fill(false);
    m_pushed.clear();
    std::string error;
    if (config.display == Configuration::Display::HEADLESS) {
        m_p_source = makeScriptedInput(config.input_script, error);
    } else if (DM().getBackend() != nullptr) {
        if (!config.input_script.empty()) {
            LM().writeLog("INPUT: input_script is read only by the headless display; ignored");
        }
        DisplayBackend& display = *DM().getBackend();
        // F11 is the engine's: it switches the window and never reaches the game.
        auto* p_sfml = dynamic_cast<SfmlDisplay*>(&display);
        m_p_source = makeEngineKeys(makeSfmlInput(display), [p_sfml] {
            if (p_sfml != nullptr) {
                p_sfml->toggleFullscreen();
            }
        });
        m_p_source = makePadPolling(std::move(m_p_source), makeSfmlJoystickApi());
    } else {
        error = "the display is not started";
    }
    if (!m_p_source) {
        LM().writeLog("INPUT: %s", error.c_str());
        return -1;
    }
    // Bindings sit below everything that reads keys: a replay records the keys they produce.
    m_p_source = makeControlsInput(std::move(m_p_source), config);
    if (ReplaySession* p_replay = GM().getReplay()) {
        m_p_source = p_replay->wrapInput(std::move(m_p_source));
    }
    setStarted(true);
    return 0;
}

void InputManager::shutDown() {
    m_p_source.reset();
    m_pushed.clear();
    m_down.fill(false);
    setStarted(false);
}

void InputManager::getInput() {
    if (!m_p_source) {
        return;
    }
    const int step = GM().getStepCount();
    InputBatch batch;
    m_p_source->poll(step, batch);
    if (batch.focus_lost) {
        // Keys released while another window has the focus would otherwise stay held forever.
        m_down.fill(false);
    }
    while (!m_pushed.empty() && m_pushed.begin()->first <= step) {
        for (const Pushed& p : m_pushed.begin()->second) {
            if (p.action == UNDEFINED_KEYBOARD_ACTION) {
                batch.close_requested = true;
            } else {
                batch.transitions.push_back({p.key, p.action});
            }
        }
        m_pushed.erase(m_pushed.begin());
    }
    if (ReplaySession* p_replay = GM().getReplay()) {
        p_replay->onInput(step, batch);
    }
    if (batch.close_requested) {
        GM().setGameOver(true);
    }
    for (const KeyTransition& t : batch.transitions) {
        if (t.key < 0 || t.key >= Keyboard::KEY_COUNT) {
            continue;
        }
        m_down[static_cast<std::size_t>(t.key)] = t.action == KEY_PRESSED;
        deliver(t.key, t.action);
    }
    for (std::size_t k = 0; k < m_down.size(); ++k) {
        if (m_down[k]) {
            deliver(static_cast<Keyboard::Key>(k), KEY_DOWN);
        }
    }
}

void InputManager::deliver(Keyboard::Key key, EventKeyboardAction action) {
    const EventKeyboard event(key, action);
    m_p_interests->deliver(event);
}

void InputManager::pushKey(int step, Keyboard::Key key, EventKeyboardAction action) {
    if (action != KEY_PRESSED && action != KEY_RELEASED) {
        return;
    }
    m_pushed[step].push_back({key, action});
}

void InputManager::pushClose(int step) {
    m_pushed[step].push_back({Keyboard::UNDEFINED_KEY, UNDEFINED_KEYBOARD_ACTION});
}

bool InputManager::isKeyDown(Keyboard::Key key) const {
    return key >= 0 && key < Keyboard::KEY_COUNT && m_down[static_cast<std::size_t>(key)];
}

int InputManager::registerInterest(Object* p_o, const std::string& event_type) {
    return m_p_interests->add(p_o, event_type);
}

int InputManager::unregisterInterest(Object* p_o, const std::string& event_type) {
    return m_p_interests->remove(p_o, event_type);
}

}  // namespace df
