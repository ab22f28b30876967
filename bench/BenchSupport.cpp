/*
 * Sets up and measures engine benchmark runs: it prepares temporary surroundings, fills the world
 * with repeatable loads, and turns timings into text for a summary table. The scoped helpers undo
 * their change on destruction, and each records whether its change took hold so that a failed one
 * is not undone. The world builders need a started engine, so an EngineSession has to be alive
 * first. They create objects with plain new and leave them to the world, while collision and wrap
 * totals flow back through a CrossingCounts that the caller owns. Setup failures show up as a
 * message, a false flag or a null pointer rather than stopping the program here.
 */
#include "BenchSupport.h"

#include "df/DisplayManager.h"
#include "df/EventCollision.h"
#include "df/EventOut.h"
#include "df/GameManager.h"
#include "df/ResourceManager.h"
#include "df/WorldManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

namespace dfbench {

namespace {

/// Falls down its column; wraps to the top when it leaves the bottom of the world.
class Mover final : public df::Object {
public:
    Mover(df::Vector position, float wrap, CrossingCounts& counts)
        : m_wrap(wrap), m_counts(counts) {
        setType("Mover");
        setSolidness(df::SOFT);
        setPosition(position);
        setVelocity({0.0F, CROSSING_SPEED});
    }

    // Returns 1 for an event it counted and 0 for any other. Target adds to the same collision
    // total, so a contact reported to both sides counts twice.
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::COLLISION_EVENT) {
            ++m_counts.collisions;
            return 1;
        }
        if (p_e->getType() == df::OUT_EVENT) {
            ++m_counts.outs;
            const df::Vector p = getPosition();
            // Subtracting the wrap height, instead of setting y to 0, keeps the mover's offset and
            // so its spacing from the others in the column: with a wrap of 24, y = 24.25 becomes
            // 0.25.
            setPosition({p.getX(), p.getY() - m_wrap});
            return 1;
        }
        return 0;
    }

private:
    float m_wrap;
    // Held by reference: the caller's counts must outlive every step that can deliver an event to
    // this object.
    CrossingCounts& m_counts;
};

/// Stands still and counts what runs into it.
class Target final : public df::Object {
public:
    Target(df::Vector position, CrossingCounts& counts) : m_counts(counts) {
        setType("Target");
        setSolidness(df::SOFT);
        setPosition(position);
    }

    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::COLLISION_EVENT) {
            ++m_counts.collisions;
            return 1;
        }
        return 0;
    }

private:
    CrossingCounts& m_counts;
};

int64_t clockNanos(clockid_t id) {
    // Zeroed first, so a failed clock_gettime yields 0 rather than an indeterminate value.
    timespec ts{};
    clock_gettime(id, &ts);
    // Widened before the multiplication so that the product is formed in 64 bits whatever the
    // width of time_t.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Boundary and view get the same box, so the view spans the whole world at one cell per unit,
// starting at the origin.
void setWorldSize(float width, float height) {
    const df::Box box(df::Vector(0.0F, 0.0F), width, height);
    df::WM().setBoundary(box);
    df::WM().setView(box);
}

}  // namespace

const char* fontPath() { return DF_BENCH_FONT; }

ScratchDir::ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "arrowbeat-bench-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, hence the mutable string; afterwards
    // pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("arrowbeat bench: mkdtemp");
        // Falls back to the shared temporary folder, so path() still names a usable place when no
        // fresh directory could be made.
        m_path = std::filesystem::temp_directory_path();
        return;
    }
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code, remove_all reports a failed deletion through ec instead of throwing out
    // of the destructor.
    std::error_code ec;
    if (m_path != std::filesystem::temp_directory_path()) {
        std::filesystem::remove_all(m_path, ec);
    }
}

WorkingDir::WorkingDir(const std::filesystem::path& dir) {
    std::error_code ec;
    m_previous = std::filesystem::current_path(ec);
    std::filesystem::current_path(dir, ec);
    // The second current_path call resets ec, so this reflects the change into dir.
    m_ok = !ec;
    if (!m_ok) {
        std::fprintf(stderr, "arrowbeat bench: cannot change into %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
    }
}

WorkingDir::~WorkingDir() {
    if (m_ok) {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
    }
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : m_name(std::move(name)) {
    const char* previous = std::getenv(m_name.c_str());
    // Kept apart from the value because a variable set to an empty string must come back as empty,
    // not be removed.
    m_had_previous = previous != nullptr;
    if (m_had_previous) {
        // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
        // returned.
        m_previous = previous;
    }
    setenv(m_name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had_previous) {
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::FILE* p_file = std::fopen(path.string().c_str(), "w");
    if (p_file == nullptr) {
        std::fprintf(stderr, "arrowbeat bench: cannot write %s\n", path.string().c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), p_file) == text.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result matters too: buffered text may reach the disk only now, and a full disk can show up
    // here.
    return std::fclose(p_file) == 0 && written;
}

df::Configuration headlessConfig(const std::filesystem::path& log_dir) {
    df::Configuration c;
    c.display = df::Configuration::Display::HEADLESS;
    c.clock = df::Configuration::ClockMode::VIRTUAL;
    c.audio = df::Configuration::Audio::SIMULATED;
    c.font_file = fontPath();
    // A fixed seed, together with the virtual clock, keeps runs comparable.
    c.random_seed = 1;
    c.log_file = (log_dir / "bench.log").string();
    return c;
}

EngineSession::EngineSession(const df::Configuration& config) {
    // startUp reports success as 0; only then does the destructor call shutDown.
    m_ok = df::GM().startUp(config) == 0;
    if (!m_ok) {
        std::fprintf(stderr, "arrowbeat bench: the engine did not start; see %s\n",
                     config.log_file.c_str());
    }
}

EngineSession::~EngineSession() {
    if (m_ok) {
        df::GM().shutDown();
    }
}

int64_t monotonicNanos() { return clockNanos(CLOCK_MONOTONIC); }

int64_t processCpuNanos() { return clockNanos(CLOCK_PROCESS_CPUTIME_ID); }

CrossingWorld buildCrossingWorld(int movers, CrossingCounts& counts) {
    const int per_column = static_cast<int>(CROSSING_HEIGHT / CROSSING_SPACING);
    // Rounds up so a partly filled column still gets its width and target. With 12 movers per
    // column, 100 movers need (100 + 11) / 12 = 9 columns, a world 18 cells wide; the last column
    // holds 4. Zero movers give zero columns and an empty world.
    const int columns = (movers + per_column - 1) / per_column;
    CrossingWorld world;
    world.width = static_cast<float>(columns) * CROSSING_SPACING;
    world.height = CROSSING_HEIGHT;
    setWorldSize(world.width, world.height);
    // The quarter-cell offset keeps every mover off the exact cell edges, and every position and
    // step is a multiple of a quarter, so the same steps happen on every machine.
    for (int i = 0; i < movers; ++i) {
        const int column = i / per_column;
        const int row = i % per_column;
        const float x = (static_cast<float>(column) + 0.5F) * CROSSING_SPACING;
        const float y = static_cast<float>(row) * CROSSING_SPACING + 0.25F;
        new Mover({x, y}, world.height, counts);
        ++world.movers;
    }
    for (int column = 0; column < columns; ++column) {
        const float x = (static_cast<float>(column) + 0.5F) * CROSSING_SPACING;
        // Centred on the same x as the column's movers, so each one falls through it on every
        // pass.
        new Target({x, world.height / 2.0F}, counts);
        ++world.targets;
    }
    return world;
}

float buildLattice(int n) {
    // Smallest square that holds n objects: n = 1000 gives side 32 and extent 64, with the last
    // row holding only 8 objects.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float extent = static_cast<float>(side) * CROSSING_SPACING;
    setWorldSize(extent, extent);
    for (int i = 0; i < n; ++i) {
        auto* p_o = new df::Object;
        p_o->setSolidness(df::SOFT);
        const int column = i % side;
        const int row = i / side;
        p_o->setPosition({(static_cast<float>(column) + 0.5F) * CROSSING_SPACING,
                          (static_cast<float>(row) + 0.5F) * CROSSING_SPACING});
    }
    return extent;
}

df::Object* makeProbe(float width, float height) {
    auto* p_o = new df::Object;
    p_o->setType("Probe");
    p_o->setSolidness(df::SOFT);
    // The box is centred on the object's position, so a query at a point covers it evenly: width 3
    // runs from -1.5 to 1.5.
    p_o->setBox(df::Box(df::Vector(-width / 2.0F, -height / 2.0F), width, height));
    return p_o;
}

df::Object* makeFullFrame(const std::filesystem::path& dir, int width, int height, bool animated) {
    static constexpr char LABEL[] = "bench-full-frame";
    // Cycles through one- to three-byte characters so the text grid and the glyph cache see the
    // same mix as on the game's screens.
    static constexpr std::array<const char*, 12> CHARS{"#", "=", "A", "z", "7", "*",
                                                       "█", "─", "│", "◀", "▲", "▶"};
    // Two frames that differ everywhere, shown in turn: every frame changes, so a window never
    // gets to skip showing an unchanged one. Slowdown 0 holds the first frame.
    std::string text = "frames 2\nwidth " + std::to_string(width) + "\nheight " +
                       std::to_string(height) + (animated ? "\nslowdown 1" : "\nslowdown 0") +
                       "\ncolor white\n";
    for (int frame = 0; frame < 2; ++frame) {
        text += "frame\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The frame number shifts the pattern by one, and the 12 entries are distinct, so
                // no cell keeps its character: x = 2, y = 1 picks index 5 (*) in frame 0 and index
                // 6 (█) in frame 1. Each row starts three entries further on than the one above.
                text += CHARS[static_cast<std::size_t>(x + 3 * y + frame) % CHARS.size()];
            }
            text += '\n';
        }
    }
    const std::filesystem::path file = dir / "fullframe-spr.txt";
    // A failed write skips the load, and either failure returns before an object is created, so
    // the world is left unchanged.
    if (!writeText(file, text) || df::RM().loadSprite(file.string(), LABEL) != 0) {
        return nullptr;
    }
    auto* p_o = new df::Object;
    p_o->setType("FullFrame");
    p_o->setSolidness(df::SPECTRAL);
    p_o->setSprite(LABEL);
    // A sprite is drawn centred on the position: half a cell left of the middle puts its first
    // column in cell 0 when the width is even.
    p_o->setPosition(
        {static_cast<float>(width) / 2.0F - 0.5F, static_cast<float>(height) / 2.0F - 0.5F});
    return p_o;
}

namespace {

class Blinker : public df::Object {
public:
    Blinker() {
        setType("Blinker");
        setSolidness(df::SPECTRAL);
    }
    int draw() override {
        // Flipped before use, so the first draw call shows the dot and the second shows nothing.
        m_on = !m_on;
        return m_on ? df::DM().drawCh(df::Vector(0, 0), U'.', df::WHITE) : 0;
    }

private:
    bool m_on = false;
};

}  // namespace

df::Object* makeBlinker() { return new Blinker; }

Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) {
        // Returns the zeros early; values.back() and size() - 1 below need at least one element.
        return s;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        // Nearest-rank percentile: it picks an actual sample and never interpolates. For 5 values,
        // q = 0.5 gives ceil(2.5) - 1 = index 2 and q = 0.99 gives index 4; for 4 values the
        // median is the lower middle one, index 1.
        const auto i =
            static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())) - 1.0);
        return values[std::min(i, values.size() - 1)];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.max = values.back();
    return s;
}

void printRow(const std::string& row, const std::string& figure, const std::string& reference,
              const std::string& ratio, const std::string& goal, const std::string& met) {
    // A dash keeps an empty column visible. Fields are not escaped, so callers must pass text
    // without tabs or line breaks.
    const auto field = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%s\n", field(row).c_str(), field(figure).c_str(),
                field(reference).c_str(), field(ratio).c_str(), field(goal).c_str(),
                field(met).c_str());
    // Flushed per row, because stdout is usually buffered in blocks when it goes to a pipe or
    // file.
    std::fflush(stdout);
}

std::string formatSeconds(double seconds) {
    static constexpr std::array<std::pair<double, const char*>, 4> UNITS{
        {{1e-9, "ns"}, {1e-6, "µs"}, {1e-3, "ms"}, {1.0, "s"}}};
    std::size_t u = 0;
    // Moves up while the next unit is reached, stopping at seconds. 0.0000123 passes 1e-6 but not
    // 1e-3, so it prints as "12.3 µs"; anything below a nanosecond, zero included, stays in ns.
    while (u + 1 < UNITS.size() && std::fabs(seconds) >= UNITS[u + 1].first) {
        ++u;
    }
    const double v = seconds / UNITS[u].first;
    // Three significant digits, without switching to exponents.
    const int decimals = std::fabs(v) < 10.0 ? 2 : (std::fabs(v) < 100.0 ? 1 : 0);
    std::array<char, 48> buf{};
    std::snprintf(buf.data(), buf.size(), "%.*f %s", decimals, v, UNITS[u].second);
    return buf.data();
}

std::string formatRatio(double ratio) {
    std::array<char, 32> buf{};
    // The lower bound keeps zero and negative ratios out of the reciprocal; they print with two
    // decimals. 0.004 becomes "1/250×", while exactly 0.1 prints as "0.10×".
    if (ratio > 0.0 && ratio < 0.1) {
        // A small share reads better as a fraction: "1/4900×" rather than "0.00×".
        std::snprintf(buf.data(), buf.size(), "1/%.0f×", 1.0 / ratio);
    } else {
        std::snprintf(buf.data(), buf.size(), "%.2f×", ratio);
    }
    return buf.data();
}

std::string metText(bool ok) { return ok ? "yes" : "no"; }

}  // namespace dfbench
