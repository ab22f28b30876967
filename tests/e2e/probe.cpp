// The engine alone in a real window, for the end-to-end scripts. It starts the engine from the
// configuration file named by DF_CONFIG and writes what a script checks into the engine
// log:
//   KEY <name> <pressed|released|down>   every keyboard event, in the step it was delivered
//   MUSIC <what> <status>                 music actions and the stream's status after them
//   PROBE ...                             start and end
// Each frame it draws a fixed set of characters (CELLS below) that the screenshot check looks for.
//
// With --mover ROW a cyan block falls 0.6 rows a step down column 60 from row ROW, back to ROW
// after row 20, for the smooth-motion checks. At exit, when the GL counting library is preloaded,
// the probe logs "PROBE swaps N".
//
// Usage: df_e2e_probe [--music FILE] [--play-at STEP] [--pause-at STEP] [--resume-at STEP]
//                     [--mover ROW]
// Exit codes: 0 after a normal run (window closed or max_steps reached), 1 when the engine
// cannot start, 2 for bad arguments.

#include "df/Color.h"
#include "df/DisplayManager.h"
#include "df/EventKeyboard.h"
#include "df/EventStep.h"
#include "df/GameManager.h"
#include "df/Keyboard.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/Object.h"
#include "df/ResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

/// One character the probe draws every frame, at a view position in cells.
struct Cell {
    float x;
    float y;
    char32_t ch;
    df::Color color;
};

// Kept in step with the table in screenshot.sh.
constexpr Cell CELLS[] = {
    {10.0F, 5.0F, U'\u2588', df::RED},      // full blocks: solid colour at the cell's centre
    {20.0F, 5.0F, U'\u2588', df::GREEN},    //
    {30.5F, 5.0F, U'\u2588', df::BLUE},     // half a cell right: centred on a cell boundary
    {79.0F, 23.0F, U'\u2588', df::YELLOW},  // the bottom-right cell
    {40.0F, 12.0F, U'X', df::WHITE},
};

struct Options {
    std::string music;
    int play_at = 0;
    int pause_at = -1;
    int resume_at = -1;
    int mover_row = -1;
};

/// A block falling at a steady 0.6 rows a step: where a window draws it between steps shows
/// whether frames come between them.
class Mover : public df::Object {
public:
    static constexpr float SPEED = 0.6F;
    static constexpr float COLUMN = 60.0F;
    static constexpr float LAST_ROW = 20.0F;

    explicit Mover(int row) : m_row(static_cast<float>(row)) {
        setType("Mover");
        setSolidness(df::SPECTRAL);
        setPosition({COLUMN, m_row});
        setVelocity({0.0F, SPEED});
        registerInterest(df::STEP_EVENT);
    }

    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT && getPosition().getY() > LAST_ROW) {
            setPosition({COLUMN, m_row});
        }
        return 0;
    }

    int draw() override { return df::DM().drawCh(getPosition(), U'\u2588', df::CYAN); }

private:
    float m_row;
};

const char* actionName(df::EventKeyboardAction action) {
    switch (action) {
        case df::KEY_PRESSED:
            return "pressed";
        case df::KEY_RELEASED:
            return "released";
        case df::KEY_DOWN:
            return "down";
        case df::UNDEFINED_KEYBOARD_ACTION:
            break;
    }
    return "undefined";
}

const char* statusName(sf::SoundSource::Status status) {
    switch (status) {
        case sf::SoundSource::Playing:
            return "Playing";
        case sf::SoundSource::Paused:
            return "Paused";
        case sf::SoundSource::Stopped:
            break;
    }
    return "Stopped";
}

/// Logs keys, drives the music at the given steps and draws CELLS.
class Probe : public df::Object {
public:
    explicit Probe(Options options) : m_options(std::move(options)) {
        setType("Probe");
        setSolidness(df::SPECTRAL);
        registerInterest(df::KEYBOARD_EVENT);
        registerInterest(df::STEP_EVENT);
    }

    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::KEYBOARD_EVENT) {
            const auto* p_key = static_cast<const df::EventKeyboard*>(p_e);
            const std::string name(df::Keyboard::keyName(p_key->getKey()));
            df::LM().writeLog("KEY %s %s", name.c_str(), actionName(p_key->getKeyboardAction()));
            return 1;
        }
        if (p_e->getType() == df::STEP_EVENT) {
            onStep(static_cast<const df::EventStep*>(p_e)->getStepCount());
            return 1;
        }
        return 0;
    }

    int draw() override {
        for (const Cell& cell : CELLS) {
            df::DM().drawCh(df::Vector(cell.x, cell.y), cell.ch, cell.color);
        }
        return 0;
    }

private:
    void onStep(int step) {
        df::Music* p_music = m_options.music.empty() ? nullptr : df::RM().getMusic("probe");
        if (p_music == nullptr) {
            return;
        }
        const char* what = nullptr;
        if (step == m_options.play_at) {
            p_music->play(false);
            what = "play";
        } else if (step == m_options.pause_at) {
            p_music->pause();
            what = "pause";
        } else if (step == m_options.resume_at) {
            p_music->play(false);
            what = "resume";
        }
        const sf::SoundSource::Status status = p_music->getStatus();
        if (what != nullptr) {
            df::LM().writeLog("MUSIC %s %s", what, statusName(status));
        } else if (status != m_last_status) {
            df::LM().writeLog("MUSIC now %s", statusName(status));
        }
        m_last_status = status;
    }

    Options m_options;
    sf::SoundSource::Status m_last_status = sf::SoundSource::Stopped;
};

bool parseStep(const char* text, int& step) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000) {
        return false;
    }
    step = static_cast<int>(value);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "df_e2e_probe: %s needs a value\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--music") {
            options.music = value;
        } else if (arg == "--play-at") {
            ok = parseStep(value, options.play_at);
        } else if (arg == "--pause-at") {
            ok = parseStep(value, options.pause_at);
        } else if (arg == "--resume-at") {
            ok = parseStep(value, options.resume_at);
        } else if (arg == "--mover") {
            ok = parseStep(value, options.mover_row);
        } else {
            std::fprintf(stderr, "df_e2e_probe: unknown option %s\n", argv[i - 1]);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "df_e2e_probe: bad step \"%s\" for %s\n", value, argv[i - 1]);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    if (df::GM().startUp() != 0) {
        std::fprintf(stderr, "df_e2e_probe: the engine did not start; see the log\n");
        df::GM().shutDown();
        return 1;
    }
    // Every line reaches the file at once, so a script reading the log of a killed probe sees
    // everything up to the kill.
    df::LM().setFlush(true);
    df::LM().writeLog("PROBE audio %s", df::RM().isAudioSimulated() ? "simulated" : "device");
    if (!options.music.empty() && df::RM().loadMusic(options.music, "probe") != 0) {
        df::GM().shutDown();
        return 1;
    }
    new Probe(options);  // the world owns it
    if (options.mover_row >= 0) {
        new Mover(options.mover_row);
    }
    df::GM().run();
    df::LM().writeLog("PROBE exit after step %d", df::GM().getStepCount() - 1);
    using Counter = uint64_t (*)();
    if (auto* swaps = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "dfGlSwaps"))) {
        df::LM().writeLog("PROBE swaps %llu", static_cast<unsigned long long>(swaps()));
    }
    df::GM().shutDown();
    return 0;
}
