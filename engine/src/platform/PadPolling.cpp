/*
 * Wraps another input source and adds pad input to the same batch. Each poll runs the inner
 * source, refreshes the joystick API once, then compares every pad slot with the snapshot kept
 * from the previous poll. Only differences become events, and the snapshot is updated along with
 * each one, so a control that stays put adds nothing.
 */
#include "platform/Controls.h"
#include "platform/JoystickApi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace df {

namespace {

constexpr std::size_t AXIS_COUNT = 8;

/// Reads every pad's state once a step and reports what changed since the last read as pad
/// events: connections and removals, buttons, axes. A tap shorter than a step can be missed;
/// pads' presses last far longer.
class PadPolling final : public InputSource {
public:
    PadPolling(std::unique_ptr<InputSource> inner, std::unique_ptr<JoystickApi> api)
        : m_p_inner(std::move(inner)), m_p_api(std::move(api)) {}

    void poll(int step, InputBatch& batch) override {
        m_p_inner->poll(step, batch);
        m_p_api->update();
        for (int pad = 0; pad < JoystickApi::PADS; ++pad) {
            pollPad(pad, batch);
        }
    }

private:
    struct Seen {
        bool connected = false;
        uint32_t buttons = 0;
        std::array<float, AXIS_COUNT> axes{};
    };

    static void add(PadEvent e, InputBatch& batch) {
        // Ties the event to the number of transitions already in the batch. The inner source polls
        // first, so if it leaves 3 there, this poll's pad events all get 3 and keep their order by
        // position in the vector.
        e.at = batch.transitions.size();
        batch.pad_events.push_back(std::move(e));
    }

    void pollPad(int pad, InputBatch& batch) {
        Seen& seen = m_seen[static_cast<std::size_t>(pad)];
        const bool connected = m_p_api->isConnected(pad);
        if (!connected) {
            if (seen.connected) {
                // No separate release events are sent for held controls: PadMapper lets go of them
                // on REMOVED. Clearing the snapshot makes a later connection start from nothing
                // held.
                add({PadEvent::Kind::REMOVED, pad, 0, PadAxis::X, 0, {}, 0}, batch);
                seen = Seen{};
            }
            return;
        }
        if (!seen.connected) {
            // Polling carries on below, so a button already held at connection is reported pressed
            // right after CONNECTED.
            seen = Seen{};
            seen.connected = true;
            add({PadEvent::Kind::CONNECTED, pad, 0, PadAxis::X, 0, m_p_api->name(pad), 0}, batch);
        }
        // The cap also bounds the shift below, so BUTTONS must not exceed the mask's 32 bits.
        const int buttons = std::min(m_p_api->buttonCount(pad), JoystickApi::BUTTONS);
        for (int b = 0; b < buttons; ++b) {
            const uint32_t bit = 1U << static_cast<unsigned>(b);
            const bool down = m_p_api->isButtonPressed(pad, b);
            if (down != ((seen.buttons & bit) != 0)) {
                // The states differ here, so flipping the bit stores the new one: with mask 0101,
                // pressing button 1 gives 0111.
                seen.buttons ^= bit;
                add({down ? PadEvent::Kind::BUTTON_PRESSED : PadEvent::Kind::BUTTON_RELEASED,
                     pad,
                     b,
                     PadAxis::X,
                     0,
                     {},
                     0},
                    batch);
            }
        }
        for (std::size_t a = 0; a < AXIS_COUNT; ++a) {
            const auto axis = static_cast<PadAxis>(a);
            if (!m_p_api->hasAxis(pad, axis)) {
                continue;
            }
            const float position = m_p_api->axisPosition(pad, axis);
            // Exact comparison, with no dead zone: even slight jitter is reported, and PadMapper's
            // thresholds absorb it. An axis at 0 on connection sends nothing, as the snapshot
            // starts at 0.
            if (position != seen.axes[a]) {
                seen.axes[a] = position;
                add({PadEvent::Kind::AXIS_MOVED, pad, 0, axis, position, {}, 0}, batch);
            }
        }
    }

    std::unique_ptr<InputSource> m_p_inner;
    std::unique_ptr<JoystickApi> m_p_api;
    std::array<Seen, JoystickApi::PADS> m_seen{};
};

}  // namespace

std::unique_ptr<InputSource> makePadPolling(std::unique_ptr<InputSource> inner,
                                            std::unique_ptr<JoystickApi> api) {
    return std::make_unique<PadPolling>(std::move(inner), std::move(api));
}

}  // namespace df
