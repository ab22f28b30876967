#pragma once

#include "df/Configuration.h"

#include <memory>
#include <string>

namespace df {

/// The joystick calls the pad source makes, so that it can run against a fake. Pads are numbered
/// from 0 to PADS - 1; positions run from -100 to 100.
class JoystickApi {
public:
    static constexpr int PADS = 8;
    static constexpr int BUTTONS = 32;

    virtual ~JoystickApi() = default;
    /// Reads the pads' current states; the other calls report what this read.
    virtual void update() = 0;
    [[nodiscard]] virtual bool isConnected(int pad) = 0;
    [[nodiscard]] virtual int buttonCount(int pad) = 0;
    [[nodiscard]] virtual bool isButtonPressed(int pad, int button) = 0;
    [[nodiscard]] virtual bool hasAxis(int pad, PadAxis axis) = 0;
    [[nodiscard]] virtual float axisPosition(int pad, PadAxis axis) = 0;
    /// What the pad calls itself.
    [[nodiscard]] virtual std::string name(int pad) = 0;
};

/// SFML's joystick functions.
[[nodiscard]] std::unique_ptr<JoystickApi> makeSfmlJoystickApi();

}  // namespace df
