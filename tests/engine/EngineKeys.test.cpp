// F11 belongs to the engine: taken out of the input before anything else sees it, one switch of
// the window per press, and the pads' events kept in their places among the keys that remain.

#include "platform/Controls.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

/// Hands out a prepared batch for each step.
class Batches final : public df::InputSource {
public:
    explicit Batches(std::map<int, df::InputBatch> batches) : m_batches(std::move(batches)) {}
    void poll(int step, df::InputBatch& batch) override {
        if (const auto it = m_batches.find(step); it != m_batches.end()) {
            batch = it->second;
        }
    }

private:
    std::map<int, df::InputBatch> m_batches;
};

df::PadEvent padPress(int button, std::size_t at) {
    df::PadEvent e;
    e.kind = df::PadEvent::Kind::BUTTON_PRESSED;
    e.button = button;
    e.at = at;
    return e;
}

TEST(EngineKeys, F11SwitchesTheWindowAndNeverReachesTheGame) {
    using df::Keyboard::F11;
    using df::Keyboard::LEFTARROW;
    std::map<int, df::InputBatch> batches;
    // Step 0: F11 down, button 1, Left, button 2, F11 up, button 3.
    batches[0].transitions = {
        {F11, df::KEY_PRESSED}, {LEFTARROW, df::KEY_PRESSED}, {F11, df::KEY_RELEASED}};
    batches[0].pad_events = {padPress(1, 1), padPress(2, 2), padPress(3, 3)};
    // Step 1: two presses, two switches.
    batches[1].transitions = {
        {F11, df::KEY_PRESSED}, {F11, df::KEY_RELEASED}, {F11, df::KEY_PRESSED}};
    int toggles = 0;
    auto input = df::makeEngineKeys(std::make_unique<Batches>(std::move(batches)),
                                    [&toggles] { ++toggles; });

    df::InputBatch batch;
    input->poll(0, batch);
    EXPECT_EQ(toggles, 1);
    ASSERT_EQ(batch.transitions.size(), 1U);
    EXPECT_EQ(batch.transitions[0].key, LEFTARROW);
    // Button 1 still comes before Left, buttons 2 and 3 after it.
    ASSERT_EQ(batch.pad_events.size(), 3U);
    EXPECT_EQ(batch.pad_events[0].at, 0U);
    EXPECT_EQ(batch.pad_events[1].at, 1U);
    EXPECT_EQ(batch.pad_events[2].at, 1U);

    df::InputBatch next;
    input->poll(1, next);
    EXPECT_EQ(toggles, 3);
    EXPECT_TRUE(next.transitions.empty());
}

}  // namespace
