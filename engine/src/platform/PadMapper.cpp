/*
 * Turns pad events into presses and releases of engine keys. The constructor builds one ordered
 * list of bindings; apply remembers which buttons and axis halves each pad holds down, and passes
 * a change on only when that state flips. Every key change names the pad and control behind it, so
 * two controls driving one key can be told apart. When a pad is removed or connects again, what it
 * held is released before its state is reset.
 */
#include "platform/PadMapper.h"

#include <algorithm>

namespace df {

namespace {

PadControl axisHalf(PadAxis axis, bool positive) {
    PadControl c;
    c.is_axis = true;
    c.axis = axis;
    c.positive = positive;
    return c;
}

/// The controls every pad drives the arrows with unless they are bound otherwise.
std::vector<std::pair<PadControl, Keyboard::Key>> defaultBindings() {
    // Which sign means up is asked for the POV axis only; on the stick's Y axis negative is always
    // up.
    const bool pov_up_positive = povUpIsPositive();
    return {
        {axisHalf(PadAxis::POVX, false), Keyboard::LEFTARROW},
        {axisHalf(PadAxis::POVX, true), Keyboard::RIGHTARROW},
        {axisHalf(PadAxis::POVY, pov_up_positive), Keyboard::UPARROW},
        {axisHalf(PadAxis::POVY, !pov_up_positive), Keyboard::DOWNARROW},
        {axisHalf(PadAxis::X, false), Keyboard::LEFTARROW},
        {axisHalf(PadAxis::X, true), Keyboard::RIGHTARROW},
        {axisHalf(PadAxis::Y, false), Keyboard::UPARROW},
        {axisHalf(PadAxis::Y, true), Keyboard::DOWNARROW},
    };
}

/// "PAD: pad N", the start of every line about pad N.
std::string padLine(int pad) { return "PAD: pad " + std::to_string(pad); }

// Each axis takes two neighbouring slots, the negative half first: axis 2 gives 4 and 5. The same
// index finds the half in PadState::halves.
std::size_t halfIndex(PadAxis axis, bool positive) {
    return static_cast<std::size_t>(axis) * 2 + (positive ? 1 : 0);
}

}  // namespace

KeyHolder padHolder(int pad, const PadControl& control) {
    // Axis halves are numbered from 64 to keep them apart from button numbers, which must stay
    // below that. The positive half of axis 1 gets 64 + 3 = 67.
    const int code = control.is_axis
                         ? 64 + static_cast<int>(halfIndex(control.axis, control.positive))
                         : control.button;
    return {1 + pad, code};
}

PadMapper::PadMapper(const Configuration& config) : m_log(config.pad_log) {
    for (const PadBinding& b : config.pad_bindings) {
        for (const PadControl& c : b.controls) {
            m_bindings.emplace_back(c, b.key);
        }
    }
    // The defaults come after, so a control bound explicitly is found first.
    for (const auto& entry : defaultBindings()) {
        m_bindings.push_back(entry);
    }
}

// The first match wins, so the order of m_bindings decides which key a control drives when it is
// listed twice.
Keyboard::Key PadMapper::keyFor(const PadControl& control) const {
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                                 [&](const auto& entry) { return entry.first == control; });
    return it == m_bindings.end() ? Keyboard::UNDEFINED_KEY : it->second;
}

// Forgets everything about the pad, including which buttons were logged, so held controls must be
// released before this is called.
void PadMapper::connect(int pad, PadState& state, const std::string& name,
                        std::vector<std::string>& log) {
    state = PadState{};
    state.connected = true;
    log.push_back(padLine(pad) + " connected" + (name.empty() ? "" : ": " + name));
}

// An unbound control yields no key change, though its callers still track whether it is down.
void PadMapper::change(int pad, const PadControl& control, bool down,
                       std::vector<PadKeyChange>& out) const {
    const Keyboard::Key key = keyFor(control);
    if (key != Keyboard::UNDEFINED_KEY) {
        out.push_back({key, down ? KEY_PRESSED : KEY_RELEASED, padHolder(pad, control)});
    }
}

// Works from the recorded state, so it must run before that state is reset. Clearing each record
// as it goes means a second call releases nothing.
void PadMapper::releaseAll(int pad, PadState& state, std::vector<PadKeyChange>& out) const {
    PadControl button;
    for (int b = 0; b <= MAX_PAD_BUTTON; ++b) {
        if ((state.buttons & (1U << static_cast<unsigned>(b))) != 0) {
            button.button = b;
            change(pad, button, false, out);
        }
    }
    state.buttons = 0;
    for (std::size_t a = 0; a < AXES; ++a) {
        for (const bool positive : {false, true}) {
            const auto axis = static_cast<PadAxis>(a);
            bool& held = state.halves[halfIndex(axis, positive)];
            if (held) {
                change(pad, axisHalf(axis, positive), false, out);
                held = false;
            }
        }
    }
}

void PadMapper::apply(const PadEvent& event, std::vector<PadKeyChange>& out,
                      std::vector<std::string>& log) {
    // Checked first because the pad number indexes m_pads below.
    if (event.pad < 0 || event.pad > MAX_PAD_ID) {
        return;
    }
    PadState& state = m_pads[static_cast<std::size_t>(event.pad)];
    if (event.kind == PadEvent::Kind::CONNECTED) {
        // A pad that connects again (unplugged and back between two reads, or a script's second
        // connect) starts afresh: what it held is let go, or its keys would stay down for good.
        releaseAll(event.pad, state, out);
        connect(event.pad, state, event.name, log);
        return;
    }
    // Removing a pad that is not connected does nothing. Any other event connects it without a
    // name and is then handled as usual, so a first button press is not lost.
    if (!state.connected) {
        if (event.kind == PadEvent::Kind::REMOVED) {
            return;
        }
        connect(event.pad, state, {}, log);  // a script's pad needs no line of its own to connect
    }
    switch (event.kind) {
        // Already dealt with before the switch.
        case PadEvent::Kind::CONNECTED:
            break;
        case PadEvent::Kind::REMOVED: {
            log.push_back(padLine(event.pad) + " removed");
            releaseAll(event.pad, state, out);
            state = PadState{};
            break;
        }
        case PadEvent::Kind::BUTTON_PRESSED:
        case PadEvent::Kind::BUTTON_RELEASED: {
            if (event.button < 0 || event.button > MAX_PAD_BUTTON) {
                break;
            }
            const uint32_t bit = 1U << static_cast<unsigned>(event.button);
            const bool down = event.kind == PadEvent::Kind::BUTTON_PRESSED;
            // Repeated presses and stray releases stop here, which is what makes the XOR below
            // correct: button 3 has bit 8, so a press takes buttons from 0 to 8 and the release
            // takes it back to 0.
            if (((state.buttons & bit) != 0) == down) {
                break;  // no change
            }
            state.buttons ^= bit;
            PadControl button;
            button.button = event.button;
            // Logged once per button for each connection. The logged bits are kept apart from the
            // held ones, since a release clears the latter.
            if (down && m_log && (state.logged & bit) == 0) {
                state.logged |= bit;
                const Keyboard::Key key = keyFor(button);
                log.push_back(padLine(event.pad) + " button " + std::to_string(event.button) +
                              " pressed (" +
                              (key == Keyboard::UNDEFINED_KEY
                                   ? std::string("not bound")
                                   : "drives " + std::string(Keyboard::keyName(key))) +
                              ")");
            }
            change(event.pad, button, down, out);
            break;
        }
        case PadEvent::Kind::AXIS_MOVED:
            // A stick thrown from one side to the other lets go of the first before the second.
            for (const bool press : {false, true}) {
                for (const bool positive : {false, true}) {
                    bool& held = state.halves[halfIndex(event.axis, positive)];
                    // Mirrored for the negative half, so both halves use the same thresholds: at
                    // -80 the negative half sees 80 and the positive half -80.
                    const float along = positive ? event.position : -event.position;
                    // Both comparisons are strict, and a half that meets neither condition keeps
                    // its state and reports nothing, so a stick that stays pushed over gives a
                    // single press.
                    if (press ? (!held && along > PRESS_AT) : (held && along < RELEASE_AT)) {
                        held = press;
                        change(event.pad, axisHalf(event.axis, positive), press, out);
                    }
                }
            }
            break;
    }
}

}  // namespace df
