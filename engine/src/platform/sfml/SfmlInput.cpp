#include "platform/Backends.h"
#include "platform/Controls.h"
#include "platform/InputSource.h"
#include "platform/Platform.h"
#include "platform/sfml/SfmlDisplay.h"
#include "platform/sfml/SfmlKeys.h"
#include "platform/x11/XErrors.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace df {

namespace {

/// Key transitions and window events of the display's window, drained once per step. Built on
/// events only: polling key states once a step would miss taps shorter than a step.
class SfmlInput : public InputSource {
public:
    explicit SfmlInput(SfmlDisplay& display) : m_display(display) {}

    void poll(int /*step*/, InputBatch& batch) override {
        sf::RenderWindow* p_window = m_display.window();
        if (m_focus_loss_pending) {
            batch.focus_lost = true;
            m_focus_loss_pending = false;
        }
        if (takeXWindowDestroyed()) {
            batch.close_requested = true;  // another client destroyed the window
        }
        sf::Event event{};
        while (p_window->pollEvent(event)) {
            switch (event.type) {
                case sf::Event::KeyPressed:
                case sf::Event::KeyReleased: {
                    const Keyboard::Key key = fromSfmlKey(event.key.code);
                    if (key != Keyboard::UNDEFINED_KEY) {
                        batch.transitions.push_back({key, event.type == sf::Event::KeyPressed
                                                              ? KEY_PRESSED
                                                              : KEY_RELEASED});
                    }
                    break;
                }
                case sf::Event::Closed:
                    batch.close_requested = true;
                    break;
                case sf::Event::LostFocus:
                    // Keys released while another window has the focus never reach this one,
                    // so held keys must be forgotten. The input manager forgets them before it
                    // applies a batch's transitions; presses already in this batch came before
                    // the loss, so the loss is reported with the next batch instead.
                    if (batch.transitions.empty()) {
                        batch.focus_lost = true;
                    } else {
                        m_focus_loss_pending = true;
                        return;
                    }
                    break;
                case sf::Event::GainedFocus:
                    m_display.invalidate();
                    break;
                case sf::Event::Resized:
                    m_display.windowResized(event.size.width, event.size.height);
                    break;
                default:
                    break;
            }
        }
    }

private:
    SfmlDisplay& m_display;  ///< outlives this input: the game manager stops input first
    bool m_focus_loss_pending = false;
};

}  // namespace

bool makeSfmlWindow(const Configuration& config, Platform& platform, std::string& error) {
    std::unique_ptr<SfmlDisplay> display = SfmlDisplay::open(config, error);
    if (!display) {
        return false;
    }
    platform.window = display->window();
    // F11 is the engine's: it switches the window and never reaches the game.
    SfmlDisplay* p_display = display.get();
    platform.input = makeEngineKeys(std::make_unique<SfmlInput>(*display),
                                    [p_display] { p_display->toggleFullscreen(); });
    platform.display = std::move(display);
    return true;
}

}  // namespace df
