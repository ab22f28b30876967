/*
 * Answers the engine's joystick queries by forwarding each to SFML's process-wide joystick state,
 * with the axis translated by toSfml and the pad number converted by id. The class stores nothing
 * itself, so what the queries return is as fresh as SFML's last joystick update.
 */
#include "platform/JoystickApi.h"

#include <SFML/Window/Joystick.hpp>

namespace df {

namespace {

sf::Joystick::Axis toSfml(PadAxis axis) {
    switch (axis) {
        case PadAxis::X:
            return sf::Joystick::X;
        case PadAxis::Y:
            return sf::Joystick::Y;
        case PadAxis::Z:
            return sf::Joystick::Z;
        case PadAxis::R:
            return sf::Joystick::R;
        case PadAxis::U:
            return sf::Joystick::U;
        case PadAxis::V:
            return sf::Joystick::V;
        case PadAxis::POVX:
            return sf::Joystick::PovX;
        case PadAxis::POVY:
            return sf::Joystick::PovY;
    }
    // Reached only when axis matches no case above, such as a number cast to PadAxis.
    return sf::Joystick::X;
}

/// Straight calls into sf::Joystick; the logic lives in the pad polling above it.
class SfmlJoystick final : public JoystickApi {
public:
    void update() override { sf::Joystick::update(); }
    bool isConnected(int pad) override { return sf::Joystick::isConnected(id(pad)); }
    int buttonCount(int pad) override {
        return static_cast<int>(sf::Joystick::getButtonCount(id(pad)));
    }
    bool isButtonPressed(int pad, int button) override {
        return sf::Joystick::isButtonPressed(id(pad), static_cast<unsigned>(button));
    }
    bool hasAxis(int pad, PadAxis axis) override {
        return sf::Joystick::hasAxis(id(pad), toSfml(axis));
    }
    float axisPosition(int pad, PadAxis axis) override {
        return sf::Joystick::getAxisPosition(id(pad), toSfml(axis));
    }
    std::string name(int pad) override {
        // SFML keeps the name as Unicode; characters the global locale cannot represent are lost
        // here.
        return sf::Joystick::getIdentification(id(pad)).name.toAnsiString();
    }

private:
    // pad must not be negative: -1 would wrap to a huge index.
    static unsigned id(int pad) { return static_cast<unsigned>(pad); }
};

}  // namespace

std::unique_ptr<JoystickApi> makeSfmlJoystickApi() { return std::make_unique<SfmlJoystick>(); }

}  // namespace df
