/*
 * Passes drawing and frame calls on to a DisplayBackend, and splits strings into single characters
 * placed by their justification. ManagerWiring::startDisplay stores the window's sizes and hands
 * over the backend. Before that, and after shutDown, there is no backend: drawing and swapBuffers
 * return -1, while the motion and frame calls do nothing.
 */
#include "df/DisplayManager.h"

#include "ManagerWiring.h"
#include "Utf8.h"
#include "platform/DisplayBackend.h"

namespace df {

// The backend is owned here; window is a plain pointer that this class does not delete.
struct DisplayManager::Devices {
    std::unique_ptr<DisplayBackend> backend;
    sf::RenderWindow* window = nullptr;
};

DisplayManager::DisplayManager()
    : Manager("DisplayManager"), m_p_devices(std::make_unique<Devices>()) {}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

int ManagerWiring::startDisplay(const Configuration& config,
                                std::unique_ptr<DisplayBackend> backend, sf::RenderWindow* window) {
    DisplayManager& dm = DM();
    dm.m_chars_h = config.window_horizontal_chars;
    dm.m_chars_v = config.window_vertical_chars;
    dm.m_pixels_h = config.window_horizontal_pixels;
    dm.m_pixels_v = config.window_vertical_pixels;
    dm.m_p_devices->backend = std::move(backend);
    dm.m_p_devices->window = window;
    // A null backend leaves the manager not started and gives -1, although the sizes are already
    // stored.
    const bool started = dm.m_p_devices->backend != nullptr;
    dm.setStarted(started);
    return started ? 0 : -1;
}

void DisplayManager::shutDown() {
    // Cleared first, so getWindow() gives null while the backend is being destroyed.
    m_p_devices->window = nullptr;
    m_p_devices->backend.reset();
    setStarted(false);
}

int DisplayManager::drawCh(Vector view_pos, char32_t ch, Color color) const {
    if (!m_p_devices->backend) {
        return -1;
    }
    m_p_devices->backend->drawCh(view_pos.getX(), view_pos.getY(), ch, color);
    return 0;
}

int DisplayManager::drawString(Vector view_pos, std::string_view text, Justification justification,
                               Color color) const {
    if (!m_p_devices->backend) {
        return -1;
    }
    std::u32string cps;
    // The whole text is decoded before anything is drawn, so text that fails to decode leaves no
    // partial output.
    if (!decodeUtf8(text, cps)) {
        return -1;
    }
    const auto n = static_cast<float>(cps.size());
    float x = view_pos.getX();
    if (justification == CENTER_JUSTIFIED) {
        // The text's middle lands on view_pos: 5 characters at x 10 run from 8 to 12, and 4
        // characters start at 8.5.
        x -= n / 2.0F - 0.5F;
    } else if (justification == RIGHT_JUSTIFIED) {
        // The last character lands on view_pos: 5 characters at x 10 run from 6 to 10.
        x -= n - 1.0F;
    }
    for (const char32_t cp : cps) {
        m_p_devices->backend->drawCh(x, view_pos.getY(), cp, color);
        x += 1.0F;
    }
    return 0;
}

void DisplayManager::setDrawMotion(Vector velocity) const {
    if (m_p_devices->backend) {
        m_p_devices->backend->setMotion(velocity.getX(), velocity.getY());
    }
}

void DisplayManager::beginFrame() {
    if (m_p_devices->backend) {
        m_p_devices->backend->beginFrame();
    }
}

void DisplayManager::endFrame(int step) {
    if (m_p_devices->backend) {
        m_p_devices->backend->endFrame(step);
    }
}

int DisplayManager::swapBuffers() {
    if (!m_p_devices->backend) {
        return -1;
    }
    m_p_devices->backend->present();
    return 0;
}

sf::RenderWindow* DisplayManager::getWindow() const { return m_p_devices->window; }

std::string DisplayManager::getFrameText() const {
    return m_p_devices->backend ? m_p_devices->backend->frameText() : std::string();
}

}  // namespace df
