#include "platform/Backends.h"
#include "platform/Controls.h"
#include "platform/InputPump.h"
#include "platform/InputSource.h"
#include "platform/Platform.h"
#include "platform/TimeSource.h"
#include "platform/sfml/SfmlDisplay.h"
#include "platform/sfml/SfmlKeys.h"
#include "platform/x11/XErrors.h"
#include "platform/x11/XEventsPending.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <cstddef>
#include <vector>

namespace df {

namespace {

/// Key transitions and window events of the display's window, taken once per step. Built on
/// events only: polling key states once a step would miss taps shorter than a step. The window is
/// also read while the loop waits (pump), into a queue of events stamped with the time they were
/// read; the step then handles the queue exactly as it would the window's own events.
class SfmlInput final : public InputSource, public InputPump {
public:
    SfmlInput(SfmlDisplay& display, TimeSource& clock) : m_display(display), m_clock(clock) {}

    void pump() override {
        // Most pumps find nothing: asking the connection first keeps them cheap.
        if (windowEventsMayBePending()) {
            take();
        }
    }

    [[nodiscard]] int waitHandle() const override { return windowConnectionHandle(); }

    void poll(int /*step*/, InputBatch& batch) override {
        if (m_focus_loss_pending) {
            batch.focus_lost = true;
            m_focus_loss_pending = false;
        }
        if (takeXWindowDestroyed()) {
            batch.close_requested = true;  // another client destroyed the window
        }
        take();  // the step always polls, as it did before there was a pump
        std::size_t used = 0;
        while (used < m_queue.size()) {
            const bool go_on = handle(m_queue[used++], batch);
            if (!go_on) {
                break;
            }
        }
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(used));
    }

private:
    /// Moves the window's pending events to the queue, stamped now.
    void take() {
        sf::Event event{};
        while (m_display.pollEvent(event)) {
            m_queue.push_back({event, m_clock.now()});
        }
    }

    struct Read {
        sf::Event event;
        int64_t stamp;  ///< when pump took it from the window
    };

    /// Applies one read event to batch. Returns false when the events after it belong to the
    /// next step's batch.
    bool handle(const Read& read, InputBatch& batch) {
        const sf::Event& event = read.event;
        switch (event.type) {
            case sf::Event::KeyPressed:
            case sf::Event::KeyReleased: {
                const Keyboard::Key key = fromSfmlKey(event.key.code);
                if (key != Keyboard::UNDEFINED_KEY) {
                    batch.transitions.push_back(
                        {key, event.type == sf::Event::KeyPressed ? KEY_PRESSED : KEY_RELEASED,
                         read.stamp});
                }
                break;
            }
            case sf::Event::Closed:
                batch.close_requested = true;
                break;
            case sf::Event::LostFocus:
                // Keys released while another window has the focus never reach this one, so
                // held keys must be forgotten. The input manager forgets them before it applies
                // a batch's transitions; presses already in this batch came before the loss, so
                // the loss is reported with the next batch instead.
                if (batch.transitions.empty()) {
                    batch.focus_lost = true;
                } else {
                    m_focus_loss_pending = true;
                    return false;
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
        return true;
    }

    SfmlDisplay& m_display;  ///< outlives this input: the game manager stops input first
    TimeSource& m_clock;     ///< the run's own clock, unwrapped: stamps are no game readings
    std::vector<Read> m_queue;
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
    auto input = std::make_unique<SfmlInput>(*display, *platform.music_clock);
    platform.input_pump = input.get();
    platform.input =
        makeEngineKeys(std::move(input), [p_display] { p_display->toggleFullscreen(); });
    platform.display = std::move(display);
    return true;
}

}  // namespace df
