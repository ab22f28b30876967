#include "df/InputManager.h"

#include "EventRegistry.h"
#include "Replay.h"
#include "df/GameManager.h"
#include "platform/InputSource.h"

namespace df {

InputManager::InputManager()
    : Manager("InputManager"), m_p_interests(std::make_unique<EventRegistry>()) {}

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

int InputManager::startUp(std::unique_ptr<InputSource> source) {
    m_down.fill(false);
    m_pushed.clear();
    m_p_source = std::move(source);
    setStarted(m_p_source != nullptr);
    return m_p_source ? 0 : -1;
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
