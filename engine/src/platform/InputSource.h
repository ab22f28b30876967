#pragma once

#include "df/EventKeyboard.h"
#include "df/Keyboard.h"
#include "platform/PadEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace df {

/// A transition that no source has stamped yet: the input phase stamps it when it reads it.
inline constexpr int64_t NO_STAMP = INT64_MIN;

/// A press or a release, as the window (or script) reported it.
struct KeyTransition {
    Keyboard::Key key;
    EventKeyboardAction action;  ///< KEY_PRESSED or KEY_RELEASED
    /// When the engine read it, in microseconds of the run's clock; NO_STAMP until then.
    int64_t stamp = NO_STAMP;
};

/// What happened since the last step.
struct InputBatch {
    std::vector<KeyTransition> transitions;  ///< in the order they happened
    bool close_requested = false;            ///< the window was closed
    bool focus_lost = false;                 ///< held keys no longer count as held
    /// Pads' raw events, each placed among the transitions by its at; the controls wrapper
    /// turns them into transitions.
    std::vector<PadEvent> pad_events;
    /// Lines for the engine log from the layers of the input (the pads' connections), in order;
    /// the input manager writes them before the step's keys, and a replay repeats them.
    std::vector<std::string> log_lines;
};

/// Where key input comes from: window events, or a script of steps.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Everything that happened for this step; batch arrives cleared.
    virtual void poll(int step, InputBatch& batch) = 0;
};

}  // namespace df
