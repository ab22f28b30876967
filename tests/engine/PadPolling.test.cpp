// The pad source over the joystick API: a fake stands for SFML's joystick functions, and each
// step's reading must come out as exactly the pad events that changed.

#include "InputScript.h"
#include "PadScript.h"
#include "platform/Backends.h"
#include "platform/Controls.h"
#include "platform/JoystickApi.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

struct FakePad {
    bool connected = false;
    int buttons = 0;
    std::array<bool, 40> pressed{};
    std::map<df::PadAxis, float> axes;  ///< the axes it has
    std::string name;
};

/// The states a test sets; update() takes them, as SFML's update reads the devices.
class FakeJoysticks final : public df::JoystickApi {
public:
    explicit FakeJoysticks(std::array<FakePad, PADS>& pads) : m_pads(pads) {}
    void update() override { m_read = m_pads; }
    bool isConnected(int pad) override { return at(pad).connected; }
    int buttonCount(int pad) override { return at(pad).buttons; }
    bool isButtonPressed(int pad, int button) override {
        return at(pad).pressed.at(static_cast<std::size_t>(button));
    }
    bool hasAxis(int pad, df::PadAxis axis) override { return at(pad).axes.contains(axis); }
    float axisPosition(int pad, df::PadAxis axis) override { return at(pad).axes.at(axis); }
    std::string name(int pad) override { return at(pad).name; }

private:
    FakePad& at(int pad) { return m_read.at(static_cast<std::size_t>(pad)); }
    std::array<FakePad, PADS>& m_pads;
    std::array<FakePad, PADS> m_read{};
};

/// One key press at step 0, so a pad event's place among the transitions shows.
class OnePress final : public df::InputSource {
public:
    void poll(int step, df::InputBatch& batch) override {
        if (step == 0) {
            batch.transitions.push_back({df::Keyboard::A, df::KEY_PRESSED});
        }
    }
};

class PadPolling : public testing::Test {
protected:
    PadPolling() {
        m_p_source = df::makePadPolling(std::make_unique<OnePress>(),
                                        std::make_unique<FakeJoysticks>(m_pads));
    }

    /// The step's pad events as script text, each with its place among the key transitions.
    std::vector<std::string> poll() {
        df::InputBatch batch;
        m_p_source->poll(m_step++, batch);
        std::vector<std::string> out;
        for (const df::PadEvent& e : batch.pad_events) {
            out.push_back(df::padLineText(e) + (e.name.empty() ? "" : " '" + e.name + "'") + " @" +
                          std::to_string(e.at));
        }
        return out;
    }

    std::array<FakePad, df::JoystickApi::PADS> m_pads{};
    std::unique_ptr<df::InputSource> m_p_source;
    int m_step = 0;
};

using Events = std::vector<std::string>;

TEST_F(PadPolling, ReportsWhatChangedBetweenReadings) {
    EXPECT_EQ(poll(), Events{});  // nothing connected

    FakePad& pad = m_pads[3];
    pad.connected = true;
    pad.name = "Step Mat";
    pad.buttons = 12;
    pad.pressed[4] = true;  // held while it was plugged in
    pad.axes = {{df::PadAxis::X, 0}, {df::PadAxis::POVY, -100}};
    EXPECT_EQ(poll(), (Events{"pad 3 connect 'Step Mat' @0", "pad 3 press button 4 @0",
                              "pad 3 axis POVY -100 @0"}));

    EXPECT_EQ(poll(), Events{});  // unchanged

    pad.pressed[4] = false;
    pad.pressed[11] = true;
    pad.pressed[12] = true;  // past the pad's buttons: never read
    pad.axes[df::PadAxis::X] = 75;
    pad.axes[df::PadAxis::POVY] = -100;
    EXPECT_EQ(poll(), (Events{"pad 3 release button 4 @0", "pad 3 press button 11 @0",
                              "pad 3 axis X 75 @0"}));

    m_pads[0].connected = true;
    m_pads[0].buttons = 40;  // more than SFML has: only the first 32 count
    m_pads[0].pressed[33] = true;
    pad.connected = false;
    EXPECT_EQ(poll(), (Events{"pad 0 connect @0", "pad 3 remove @0"}));

    pad.connected = true;  // back again: a fresh start, nothing remembered
    EXPECT_EQ(poll(), (Events{"pad 3 connect 'Step Mat' @0", "pad 3 press button 11 @0",
                              "pad 3 axis X 75 @0", "pad 3 axis POVY -100 @0"}));
}

TEST_F(PadPolling, PlacesPadEventsAfterTheStepsKeys) {
    df::InputBatch batch;
    m_pads[1].connected = true;
    m_p_source->poll(0, batch);
    ASSERT_EQ(batch.transitions.size(), 1U);
    ASSERT_EQ(batch.pad_events.size(), 1U);
    EXPECT_EQ(batch.pad_events[0].at, 1U);
}

}  // namespace
