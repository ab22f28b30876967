/*
 * Turns device input into keyboard events for the world. startInput installs the source and the
 * close callback; getInput then polls that source into a batch, applies it to the held-key table
 * m_down and delivers the events. The pushed-key queue is shared with the source addPushedInput
 * returns, so that source has to be part of what startInput is given for pushKey and pushClose to
 * have effect.
 */
#include "df/InputManager.h"

#include "EngineClock.h"
#include "ManagerWiring.h"
#include "PushedInput.h"
#include "df/LogManager.h"
#include "df/WorldManager.h"
#include "platform/InputSource.h"

namespace df {

struct InputManager::Devices {
    std::unique_ptr<InputSource> source;
    std::shared_ptr<PushedInput> pushed;
    std::function<void()> on_close;
};

InputManager::InputManager() : Manager("InputManager"), m_p_devices(std::make_unique<Devices>()) {}

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

std::unique_ptr<InputSource> ManagerWiring::addPushedInput(std::unique_ptr<InputSource> source) {
    auto& pushed = IM().m_p_devices->pushed;
    pushed = std::make_shared<PushedInput>();
    return withPushedInput(std::move(source), pushed);
}

int ManagerWiring::startInput(std::unique_ptr<InputSource> source, std::function<void()> on_close) {
    InputManager& im = IM();
    im.m_down.fill(false);
    im.m_p_devices->source = std::move(source);
    im.m_p_devices->on_close = std::move(on_close);
    // A null source leaves the manager not started and gives -1; getInput then returns at once.
    const bool started = im.m_p_devices->source != nullptr;
    im.setStarted(started);
    return started ? 0 : -1;
}

void InputManager::shutDown() {
    m_p_devices->source.reset();
    m_p_devices->pushed.reset();
    m_p_devices->on_close = nullptr;
    m_down.fill(false);
    setStarted(false);
}

void InputManager::getInput() {
    Devices& devices = *m_p_devices;
    if (!devices.source) {
        return;
    }
    InputBatch batch;
    devices.source->poll(EngineClock::get().step(), batch);
    for (const std::string& line : batch.log_lines) {
        LM().writeLog("%s", line.c_str());
    }
    // Runs before the transitions are applied, so a press in the same batch still counts as held.
    if (batch.focus_lost) {
        // Keys released while another window has the focus would otherwise stay held forever.
        m_down.fill(false);
    }
    if (batch.close_requested && devices.on_close) {
        devices.on_close();
    }
    for (const KeyTransition& t : batch.transitions) {
        // The key indexes m_down and m_down_since below, so a code outside 0 to KEY_COUNT - 1 is
        // dropped.
        if (t.key < 0 || t.key >= Keyboard::KEY_COUNT) {
            continue;
        }
        const auto k = static_cast<std::size_t>(t.key);
        // Updated before deliver, so an event handler that calls isKeyDown already sees the new
        // state.
        m_down[k] = t.action == KEY_PRESSED;
        // A held key carries the time of its press: a time the replay holds, too.
        m_down_since[k] = t.stamp;
        deliver(t.key, t.action, t.stamp);
    }
    // Held keys follow the transitions: one pressed in this batch gets KEY_PRESSED and then
    // KEY_DOWN in the same step, while one pressed and released within it gets no KEY_DOWN.
    for (std::size_t k = 0; k < m_down.size(); ++k) {
        if (m_down[k]) {
            deliver(static_cast<Keyboard::Key>(k), KEY_DOWN, m_down_since[k]);
        }
    }
}

void InputManager::deliver(Keyboard::Key key, EventKeyboardAction action, int64_t stamp) {
    const EventKeyboard event(key, action, stamp == NO_STAMP ? 0 : stamp);
    WM().onEvent(&event);
}

// Does nothing while no queue exists, as after shutDown. KEY_DOWN is not accepted, since getInput
// derives it from m_down.
void InputManager::pushKey(int step, Keyboard::Key key, EventKeyboardAction action) {
    // The engine's own keys never reach the game, pushed or not.
    if (m_p_devices->pushed && key != Keyboard::F11 &&
        (action == KEY_PRESSED || action == KEY_RELEASED)) {
        m_p_devices->pushed->push(step, {key, action});
    }
}

void InputManager::pushClose(int step) {
    if (m_p_devices->pushed) {
        m_p_devices->pushed->pushClose(step);
    }
}
bool InputManager::isKeyDown(Keyboard::Key key) const {
    return key >= 0 && key < Keyboard::KEY_COUNT && m_down[static_cast<std::size_t>(key)];
}

}  // namespace df
