/*
 * Wraps one InputSource in another, so a poll runs inward first and each layer then rewrites the
 * batch it gets back. One layer turns physical keys and pad events into engine keys, passing both
 * through a single merger that decides which presses and releases go on. The other works on the
 * batch in place, taking F11 out and calling the toggle once the batch is settled. The order of
 * events within a step survives both layers.
 */
#include "platform/Controls.h"
#include "platform/KeyMerger.h"
#include "platform/PadMapper.h"

#include <array>
#include <utility>

namespace df {

namespace {

class ControlsInput final : public InputSource {
public:
    ControlsInput(std::unique_ptr<InputSource> inner, const Configuration& config)
        : m_p_inner(std::move(inner)), m_pads(config) {
        // Each key starts out mapped to itself, so a binding adds a control: with A bound to
        // SPACE, the SPACE key still gives SPACE unless it is bound elsewhere. If two bindings
        // name the same physical key, the later one wins.
        for (std::size_t k = 0; k < m_map.size(); ++k) {
            m_map[k] = static_cast<Keyboard::Key>(k);
        }
        for (const KeyBinding& b : config.key_bindings) {
            for (const Keyboard::Key physical : b.physical) {
                if (physical >= 0 && physical < Keyboard::KEY_COUNT) {
                    m_map[static_cast<std::size_t>(physical)] = b.key;
                }
            }
        }
    }

    void poll(int step, InputBatch& batch) override {
        InputBatch raw;
        m_p_inner->poll(step, raw);
        batch.close_requested = raw.close_requested;
        batch.focus_lost = raw.focus_lost;
        // Holders from earlier steps are forgotten before this batch's own transitions are
        // delivered.
        if (raw.focus_lost) {
            m_merger.clear();
        }
        std::size_t next_pad = 0;
        // A pad event's position is the index of the transition it precedes. The extra turn past
        // the end delivers those that follow the last key: with two transitions, an event at 2
        // goes out when i is 2. The events must be sorted by position, since only the next one is
        // looked at.
        for (std::size_t i = 0; i <= raw.transitions.size(); ++i) {
            while (next_pad < raw.pad_events.size() && raw.pad_events[next_pad].at <= i) {
                padEvent(raw.pad_events[next_pad++], batch);
            }
            if (i < raw.transitions.size()) {
                keyTransition(raw.transitions[i], batch);
            }
        }
    }

private:
    void keyTransition(const KeyTransition& t, InputBatch& batch) {
        if (t.key < 0 || t.key >= Keyboard::KEY_COUNT) {
            return;
        }
        const Keyboard::Key key = m_map[static_cast<std::size_t>(t.key)];
        // The holder carries the physical key, not the mapped one, so two keys bound to the same
        // engine key stay distinct to the merger.
        deliver(key, t.action, {0, static_cast<int>(t.key)}, batch, t.stamp);
    }

    void padEvent(const PadEvent& e, InputBatch& batch) {
        // The list is reused between events; without clearing, the previous event's changes would
        // be delivered again.
        m_changes.clear();
        m_pads.apply(e, m_changes, batch.log_lines);
        for (const PadKeyChange& c : m_changes) {
            deliver(c.key, c.action, c.holder, batch);
        }
    }

    void deliver(Keyboard::Key key, EventKeyboardAction action, KeyHolder holder, InputBatch& batch,
                 int64_t stamp = NO_STAMP) {
        const bool passes =
            action == KEY_PRESSED ? m_merger.press(key, holder) : m_merger.release(key, holder);
        if (passes) {
            batch.transitions.push_back({key, action, stamp});
        }
    }

    std::unique_ptr<InputSource> m_p_inner;
    std::array<Keyboard::Key, Keyboard::KEY_COUNT> m_map{};
    PadMapper m_pads;
    KeyMerger m_merger;
    std::vector<PadKeyChange> m_changes;
};

/// Drops F11 and toggles the window on its press.
class EngineKeys final : public InputSource {
public:
    EngineKeys(std::unique_ptr<InputSource> inner, std::function<void()> toggle)
        : m_p_inner(std::move(inner)), m_toggle(std::move(toggle)) {}

    void poll(int step, InputBatch& batch) override {
        m_p_inner->poll(step, batch);
        std::vector<KeyTransition> kept;
        kept.reserve(batch.transitions.size());
        int toggles = 0;
        for (const KeyTransition& t : batch.transitions) {
            if (t.key != Keyboard::F11) {
                kept.push_back(t);
                continue;
            }
            toggles += t.action == KEY_PRESSED ? 1 : 0;
            // Pad events after the dropped transition move up with the ones that stay.
            for (PadEvent& e : batch.pad_events) {
                // With A, F11, B and a pad event at 2, one key is kept when F11 is dropped, so the
                // event moves to 1 and stays between A and B.
                if (e.at > kept.size()) {
                    --e.at;
                }
            }
        }
        batch.transitions = std::move(kept);
        // Runs once per press, after the batch is final; an empty function ends the loop at once.
        for (; toggles > 0 && m_toggle; --toggles) {
            m_toggle();
        }
    }

private:
    std::unique_ptr<InputSource> m_p_inner;
    std::function<void()> m_toggle;
};

}  // namespace

std::unique_ptr<InputSource> makeControlsInput(std::unique_ptr<InputSource> inner,
                                               const Configuration& config) {
    return std::make_unique<ControlsInput>(std::move(inner), config);
}

std::unique_ptr<InputSource> makeEngineKeys(std::unique_ptr<InputSource> inner,
                                            std::function<void()> toggle_fullscreen) {
    return std::make_unique<EngineKeys>(std::move(inner), std::move(toggle_fullscreen));
}

}  // namespace df
