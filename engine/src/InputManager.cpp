#include "df/InputManager.h"

#include "EngineClock.h"
#include "PushedInput.h"
#include "df/WorldManager.h"
#include "platform/InputSource.h"

namespace df {

InputManager::InputManager() : Manager("InputManager") {}

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

std::unique_ptr<InputSource> InputManager::addPushedInput(std::unique_ptr<InputSource> source) {
    m_p_pushed = std::make_shared<PushedInput>();
    return withPushedInput(std::move(source), m_p_pushed);
}

int InputManager::startUp(std::unique_ptr<InputSource> source, std::function<void()> on_close) {
    m_down.fill(false);
    m_p_source = std::move(source);
    m_on_close = std::move(on_close);
    setStarted(m_p_source != nullptr);
    return m_p_source ? 0 : -1;
}

void InputManager::shutDown() {
    m_p_source.reset();
    m_p_pushed.reset();
    m_on_close = nullptr;
    m_down.fill(false);
    setStarted(false);
}

void InputManager::getInput() {
    if (!m_p_source) {
        return;
    }
    InputBatch batch;
    m_p_source->poll(EngineClock::get().step(), batch);
    if (batch.focus_lost) {
        // Keys released while another window has the focus would otherwise stay held forever.
        m_down.fill(false);
    }
    if (batch.close_requested && m_on_close) {
        m_on_close();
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
    WM().onEvent(&event);
}

void InputManager::pushKey(int step, Keyboard::Key key, EventKeyboardAction action) {
    if (m_p_pushed && (action == KEY_PRESSED || action == KEY_RELEASED)) {
        m_p_pushed->push(step, {key, action});
    }
}

void InputManager::pushClose(int step) {
    if (m_p_pushed) {
        m_p_pushed->pushClose(step);
    }
}
bool InputManager::isKeyDown(Keyboard::Key key) const {
    return key >= 0 && key < Keyboard::KEY_COUNT && m_down[static_cast<std::size_t>(key)];
}

}  // namespace df
