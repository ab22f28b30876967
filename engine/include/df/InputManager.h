#pragma once

#include "df/EventKeyboard.h"
#include "df/Keyboard.h"
#include "df/Manager.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace df {

class InputSource;
class PushedInput;

/// Turns window input (or a script) into keyboard events in the input phase: presses and releases
/// in the order they happened, then one KEY_DOWN event per key still held, in key-code order.
class InputManager : public Manager {
public:
    static InputManager& getInstance();
    ~InputManager() override;

    /// source with the keys pushed from now on added after its own input of each step (pushKey,
    /// pushClose); for the start-up, before a replay wraps the input.
    [[nodiscard]] std::unique_ptr<InputSource> addPushedInput(std::unique_ptr<InputSource> source);
    /// Takes its input from source: the window's events, or a script's. on_close runs in the
    /// input phase of a step whose input closes the window.
    int startUp(std::unique_ptr<InputSource> source, std::function<void()> on_close);
    void shutDown();

    /// The input phase of the current step.
    void getInput();

    /// Queues a press or release to be delivered in the input phase of the given step, after the
    /// window's or script's events of that step. For tests and tools; works in every mode.
    void pushKey(int step, Keyboard::Key key, EventKeyboardAction action);
    /// Queues a window close for the given step.
    void pushClose(int step);

    /// Whether the key counts as held now.
    [[nodiscard]] bool isKeyDown(Keyboard::Key key) const;

private:
    InputManager();
    void deliver(Keyboard::Key key, EventKeyboardAction action);

    std::unique_ptr<InputSource> m_p_source;
    std::shared_ptr<PushedInput> m_p_pushed;
    std::function<void()> m_on_close;
    std::array<bool, Keyboard::KEY_COUNT> m_down{};
};

inline InputManager& IM() { return InputManager::getInstance(); }

}  // namespace df
