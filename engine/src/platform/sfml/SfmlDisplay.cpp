#include "platform/sfml/SfmlDisplay.h"

#include "EngineClock.h"
#include "df/LogManager.h"
#include "platform/InputPump.h"
#include "platform/SteadyTime.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/VideoMode.hpp>

namespace df {

namespace {

// Frames a second when the display's own rate is unknown.
constexpr int DEFAULT_REFRESH_RATE = 60;

}  // namespace

std::unique_ptr<SfmlDisplay> SfmlDisplay::open(const Configuration& config, std::string& error) {
    DisplayProbe probe;  // connected until the window below has its own connection
    if (!probe.reach(error)) {
        return nullptr;
    }
    auto display = std::make_unique<SfmlDisplay>(PassKey{});
    if (!display->init(config, probe, error)) {
        return nullptr;
    }
    return display;
}

SfmlDisplay::~SfmlDisplay() {
    if (m_p_pacer && m_p_pacer->isPacing()) {
        LM().writeLog("DISPLAY: %s", m_p_pacer->summary().c_str());
    }
    if (m_p_presenter && m_window.redrawsChangesOnly()) {
        LM().writeLog("DISPLAY: %llu frames drawn whole, %llu redrawn only where they changed",
                      static_cast<unsigned long long>(m_p_presenter->wholeFrames()),
                      static_cast<unsigned long long>(m_p_presenter->partialFrames()));
    }
}

bool SfmlDisplay::init(const Configuration& config, const DisplayProbe& probe, std::string& error) {
    if (config.window_horizontal_pixels <= 0 || config.window_vertical_pixels <= 0 ||
        config.window_horizontal_chars <= 0 || config.window_vertical_chars <= 0) {
        error = "window size and character counts must be positive";
        return false;
    }
    std::string why;
    if (!m_window.loadFont(config.font_file, why)) {
        error = "cannot load font file \"" + config.font_file + "\": " + why;
        return false;
    }
    // Without a display (wine with no X server, a Windows session without a desktop) there is no
    // OpenGL: every glyph below would fail to reach the font texture, one error line each, and
    // every frame after them.
    if (sf::Texture::getMaximumSize() == 0) {
        error = "no display: cannot create an OpenGL context";
        return false;
    }
    // A window larger than the desktop cannot be seen whole, and under a software driver its
    // drawing costs grow with its pixels until the game stops answering keys.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const PixelSize limit =
        windowLimit({desktop.width, desktop.height}, sf::Texture::getMaximumSize());
    const PixelSize wanted{static_cast<uint32_t>(config.window_horizontal_pixels),
                           static_cast<uint32_t>(config.window_vertical_pixels)};
    const PixelSize size = fitKeepingAspect(wanted, limit);
    if (size != wanted) {
        LM().writeLog(
            "DISPLAY: a %ux%u window does not fit the desktop (at most %ux%u); it opens "
            "at %ux%u",
            wanted.width, wanted.height, limit.width, limit.height, size.width, size.height);
    }
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    const float cell_w = width / static_cast<float>(config.window_horizontal_chars);
    const float cell_h = height / static_cast<float>(config.window_vertical_chars);
    m_atlas.emplace(m_window.font(), cell_w, cell_h);

    if (!m_window.open(config, size, limit)) {
        error = "cannot open a window";
        return false;
    }
    if (!m_atlas->preload()) {
        error = "cannot create the font texture (no OpenGL context)";
        return false;
    }
    const std::size_t cells = static_cast<std::size_t>(config.window_horizontal_chars) *
                              static_cast<std::size_t>(config.window_vertical_chars);
    m_p_presenter =
        std::make_unique<BatchPresenter>(m_window, *m_atlas, width, height, cell_w, cell_h, cells);
    startPacing(config, probe);
    return true;
}

void SfmlDisplay::startPacing(const Configuration& config, const DisplayProbe& probe) {
    if (config.render_rate == Configuration::RENDER_RATE_STEP) {
        LM().writeLog("DISPLAY: one frame per step (render_rate = step)");
        return;
    }
    int rate = config.render_rate;
    std::string source = "render_rate";
    if (rate == Configuration::RENDER_RATE_DISPLAY) {
        rate = m_window.refreshRate(probe, source);
        if (rate <= 0) {
            rate = DEFAULT_REFRESH_RATE;
        }
    }
    // With vertical sync, the display's blank sets the frames' times; without, the pacer locks
    // them to the steps where it can.
    // The pacer's waits between frames read the window's input too, so presses are stamped
    // when they come rather than when the next step takes them.
    PacingClock pacing = steadyPacingClock();
    pacing.sleep_until = [](int64_t deadline) {
        sleepUntilPumping(deadline, EngineClock::get().inputPump());
    };
    m_p_pacer = std::make_unique<FramePacer>(static_cast<FrameSink&>(*this), 1000000 / rate,
                                             std::move(pacing), !m_window.vsync());
    LM().writeLog("DISPLAY: up to %d frames a second between steps (%s)%s", rate, source.c_str(),
                  m_window.vsyncAsked() && !m_window.vsync()
                      ? "; no vertical sync here: the engine paces them"
                      : "");
}

void SfmlDisplay::present() {
    if ((m_p_pacer && m_p_pacer->isPacing()) || !m_p_presenter->picturePending()) {
        return;
    }
    if (m_p_presenter->skipRepeat(false) || m_p_presenter->tooSoonAfterDearFrame()) {
        return;  // unchanged, or dropped: a later step shows its own picture
    }
    m_p_presenter->render(0.0F);
}

bool SfmlDisplay::showFrameAt(float step_fraction) {
    if (m_p_presenter->skipRepeat(m_p_pacer && m_p_pacer->isPacing())) {
        return false;
    }
    m_p_presenter->render(step_fraction);
    return true;
}

void SfmlDisplay::toggleFullscreen() {
    m_window.toggleFullscreen();
    m_p_presenter->invalidate();
}

void SfmlDisplay::windowResized(unsigned width, unsigned height) {
    m_window.resized(width, height);
    m_p_presenter->invalidate();
}

void SfmlDisplay::letterbox(unsigned width, unsigned height) {
    m_window.letterbox(width, height);
    m_p_presenter->invalidate();
}

}  // namespace df
