#pragma once

#include "PadNames.h"
#include "df/Configuration.h"
#include "df/EventKeyboard.h"
#include "platform/KeyMerger.h"
#include "platform/PadEvent.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace df {

/// Whether up on a D-pad reads as a positive POV Y: SFML reports it as -100 on Linux and +100 on
/// Windows. platform/posix/ and platform/windows/ define it.
[[nodiscard]] bool povUpIsPositive();

/// An engine key going down or up because of a pad control.
struct PadKeyChange {
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;
    EventKeyboardAction action = KEY_PRESSED;  ///< KEY_PRESSED or KEY_RELEASED
    KeyHolder holder;                          ///< the pad control behind it
};

/// Turns pads' raw events into engine key changes. Any pad's D-pad and left stick drive the
/// arrow keys unless pad_<Key> lines bind those controls to other keys; buttons drive only the
/// keys they are bound to. An axis half goes down beyond PRESS_AT and up below RELEASE_AT, so a
/// stick resting near a threshold does not chatter. A pad that is removed or connects again lets go
/// of everything it held.
class PadMapper {
public:
    static constexpr float PRESS_AT = 50;
    static constexpr float RELEASE_AT = 30;

    explicit PadMapper(const Configuration& config);

    /// Appends the key changes event causes to out, and the log lines it gives to log: a pad's
    /// connection and removal, and with pad_log each button the first time it is pressed.
    void apply(const PadEvent& event, std::vector<PadKeyChange>& out,
               std::vector<std::string>& log);

    /// The key a control drives, or UNDEFINED_KEY.
    [[nodiscard]] Keyboard::Key keyFor(const PadControl& control) const;

private:
    static constexpr std::size_t AXES = 8;
    struct PadState {
        bool connected = false;
        uint32_t buttons = 0;                 ///< held buttons, bit n for button n
        uint32_t logged = 0;                  ///< buttons already named in the log
        std::array<bool, AXES * 2> halves{};  ///< axis halves held: axis * 2 + positive
    };

    static void connect(int pad, PadState& state, const std::string& name,
                        std::vector<std::string>& log);
    /// Lets go of every button and axis half the pad holds, in button then axis order.
    void releaseAll(int pad, PadState& state, std::vector<PadKeyChange>& out) const;
    void change(int pad, const PadControl& control, bool down,
                std::vector<PadKeyChange>& out) const;

    std::vector<std::pair<PadControl, Keyboard::Key>> m_bindings;
    std::array<PadState, MAX_PAD_ID + 1> m_pads{};
    bool m_log = false;
};

/// The holder that stands for a pad's control in a KeyMerger.
[[nodiscard]] KeyHolder padHolder(int pad, const PadControl& control);

}  // namespace df
