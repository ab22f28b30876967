#pragma once

#include "df/EventKeyboard.h"
#include "df/Keyboard.h"
#include "df/Manager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace df {

class ManagerWiring;

/// Turns window input (or a script) into keyboard events in the input phase: presses and releases
/// in the order they happened, then one KEY_DOWN event per key still held, in key-code order.
class InputManager : public Manager {
public:
    static InputManager& getInstance();
    ~InputManager() override;

    /// Lets go of the input. (The game manager starts it on the run's input: the window's events,
    /// or a script's.)
    void shutDown();

    /// The input phase of the current step.
    void getInput();

    /// Queues a press or release to be delivered in the input phase of the given step, after the
    /// window's or script's events of that step. For tests and tools; works in every mode. The
    /// engine's own key F11 is not queued: it never reaches the game.
    void pushKey(int step, Keyboard::Key key, EventKeyboardAction action);
    /// Queues a window close for the given step.
    void pushClose(int step);

    /// Whether the key counts as held now.
    [[nodiscard]] bool isKeyDown(Keyboard::Key key) const;

private:
    friend class ManagerWiring;
    /// The run's input source, the keys pushed into it and what a window close does.
    struct Devices;
    InputManager();
    void deliver(Keyboard::Key key, EventKeyboardAction action, int64_t stamp);

    std::unique_ptr<Devices> m_p_devices;
    std::array<bool, Keyboard::KEY_COUNT> m_down{};
    std::array<int64_t, Keyboard::KEY_COUNT> m_down_since{};  ///< the held keys' press times
};

inline InputManager& IM() { return InputManager::getInstance(); }

}  // namespace df
