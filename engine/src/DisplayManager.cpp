#include "df/DisplayManager.h"

#include "Utf8.h"
#include "df/LogManager.h"
#include "platform/DisplayBackend.h"
#include "platform/Platform.h"
#include "platform/sfml/SfmlInputFile.h"

#include <SFML/Graphics/Font.hpp>

namespace df {

DisplayManager::DisplayManager() : Manager("DisplayManager") {}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
    static DisplayManager instance;
    return instance;
}

int DisplayManager::startUp(const Configuration& config) {
    m_chars_h = config.window_horizontal_chars;
    m_chars_v = config.window_vertical_chars;
    m_pixels_h = config.window_horizontal_pixels;
    m_pixels_v = config.window_vertical_pixels;
    // The font is checked in every mode, so a run that works headless also works in a window.
    std::string error;
    {
        SfmlInputFile file;
        sf::Font font;
        if (!loadFontFile(font, file, config.font_file, error)) {
            LM().writeLog("DISPLAY: cannot load the font '%s': %s", config.font_file.c_str(),
                          error.c_str());
            return -1;
        }
    }
    if (config.display == Configuration::Display::HEADLESS) {
        m_p_backend = makeHeadlessDisplay(m_chars_h, m_chars_v, config.frame_dump, error);
    } else {
        m_p_backend = makeSfmlDisplay(config, error);
    }
    if (!m_p_backend) {
        LM().writeLog("DISPLAY: %s", error.c_str());
        return -1;
    }
    setStarted(true);
    return 0;
}

void DisplayManager::shutDown() {
    m_p_backend.reset();
    setStarted(false);
}

int DisplayManager::drawCh(Vector view_pos, char32_t ch, Color color) const {
    if (!m_p_backend) {
        return -1;
    }
    m_p_backend->drawCh(view_pos.getX(), view_pos.getY(), ch, color);
    return 0;
}

int DisplayManager::drawString(Vector view_pos, std::string_view text, Justification justification,
                               Color color) const {
    if (!m_p_backend) {
        return -1;
    }
    std::u32string cps;
    if (!decodeUtf8(text, cps)) {
        return -1;
    }
    const auto n = static_cast<float>(cps.size());
    float x = view_pos.getX();
    if (justification == CENTER_JUSTIFIED) {
        x -= n / 2.0F - 0.5F;
    } else if (justification == RIGHT_JUSTIFIED) {
        x -= n - 1.0F;
    }
    for (const char32_t cp : cps) {
        m_p_backend->drawCh(x, view_pos.getY(), cp, color);
        x += 1.0F;
    }
    return 0;
}

void DisplayManager::beginFrame() {
    if (m_p_backend) {
        m_p_backend->beginFrame();
    }
}

void DisplayManager::endFrame(int step) {
    if (m_p_backend) {
        m_p_backend->endFrame(step);
    }
}

int DisplayManager::swapBuffers() {
    if (!m_p_backend) {
        return -1;
    }
    m_p_backend->present();
    return 0;
}

sf::RenderWindow* DisplayManager::getWindow() const {
    return m_p_backend ? m_p_backend->window() : nullptr;
}

std::string DisplayManager::getFrameText() const {
    return m_p_backend ? m_p_backend->frameText() : std::string();
}

}  // namespace df
