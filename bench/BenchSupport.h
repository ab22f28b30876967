#pragma once

#include "df/Configuration.h"
#include "df/Object.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dfbench {

/// The monospaced font the benchmarks hand the engine (the one the build stages).
[[nodiscard]] const char* fontPath();

/// A fresh directory under the system's temporary folder, removed with its contents on
/// destruction. It does not change the working directory.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&&) = delete;
    ScratchDir& operator=(ScratchDir&&) = delete;

    /// The directory's absolute path.
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Makes dir the working directory for the lifetime of this object; the previous one comes back
/// on destruction.
class WorkingDir {
public:
    explicit WorkingDir(const std::filesystem::path& dir);
    ~WorkingDir();
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;
    WorkingDir(WorkingDir&&) = delete;
    WorkingDir& operator=(WorkingDir&&) = delete;

    /// Whether the change succeeded.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    std::filesystem::path m_previous;
    bool m_ok = false;
};

/// Sets an environment variable for the lifetime of this object; its previous value (or its
/// absence) comes back on destruction.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ScopedEnv(ScopedEnv&&) = delete;
    ScopedEnv& operator=(ScopedEnv&&) = delete;

private:
    std::string m_name;
    std::string m_previous;
    bool m_had_previous = false;
};

/// Writes text to path. Returns false (with a message on stderr) when it cannot.
bool writeText(const std::filesystem::path& path, const std::string& text);

/// Settings for a quiet headless engine: headless display, virtual clock, simulated audio, the
/// bench font, random seed 1, the log in log_dir.
[[nodiscard]] df::Configuration headlessConfig(const std::filesystem::path& log_dir);

/// The engine started with config for the lifetime of this object, shut down afterwards.
class EngineSession {
public:
    explicit EngineSession(const df::Configuration& config);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    EngineSession(EngineSession&&) = delete;
    EngineSession& operator=(EngineSession&&) = delete;

    /// Whether the engine started.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

/// CLOCK_MONOTONIC in nanoseconds.
[[nodiscard]] int64_t monotonicNanos();
/// CPU time of the whole process (every thread, the GL driver's included), in nanoseconds.
[[nodiscard]] int64_t processCpuNanos();

/// What the objects of a crossing world have received so far.
struct CrossingCounts {
    int64_t collisions = 0;  ///< collision events received by movers and targets
    int64_t outs = 0;        ///< out events (each one wraps a mover back to the top)
};

/// The layout of a crossing world.
struct CrossingWorld {
    int movers = 0;
    int targets = 0;
    float width = 0.0F;   ///< world width in cells; grows with the number of movers
    float height = 0.0F;  ///< world height in cells; fixed
};

/// Cells between neighbouring columns and between movers of one column.
inline constexpr float CROSSING_SPACING = 2.0F;
/// World height of a crossing world; one column holds height / spacing movers.
inline constexpr float CROSSING_HEIGHT = 24.0F;
/// Rows per step the movers fall.
inline constexpr float CROSSING_SPEED = 0.5F;

/// Fills the started engine's world with `movers` SOFT movers in columns two cells apart, falling
/// at CROSSING_SPEED across a row of SOFT targets (one per column, mid-height). A mover that
/// leaves the bottom re-enters at the top, so every step looks alike however many are run. The
/// world is as wide as the columns need, so the density of objects stays the same for every
/// count: the cost of a step should grow with the count, not with its square. Sets the world's
/// boundary and view to the new size.
CrossingWorld buildCrossingWorld(int movers, CrossingCounts& counts);

/// Fills the started engine's world with n static SOFT objects on a square lattice two cells
/// apart, in a world sized to hold them, and returns the world's side length. Every box of a few
/// cells anywhere in it overlaps about the same number of them, whatever n is.
float buildLattice(int n);

/// A SOFT probe object of the given box size, for collision queries; the world owns it.
df::Object* makeProbe(float width, float height);

/// Writes a sprite of width × height characters without a single blank (ASCII mixed with arrows
/// and block characters, as the game's screens use) into dir, loads it, and makes an object
/// showing it placed so that it covers a width × height view exactly, one character per cell.
/// The world owns the object. Returns null when the engine would not load the sprite. The sprite
/// has two frames that differ in every character, shown in turn; with animated false it stays on
/// the first.
df::Object* makeFullFrame(const std::filesystem::path& dir, int width, int height,
                          bool animated = true);

/// An object that draws one dot in the top-left cell on every other step: a frame that changes
/// every step at almost no drawing cost, so that a window clears and shows every frame (an
/// unchanged frame is not shown again). The world owns it.
df::Object* makeBlinker();

/// Median, 99th percentile and largest of a sample (copied and sorted); zeros when empty.
struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};
/// The spread of values (in any unit; the result is in the same one).
[[nodiscard]] Spread spreadOf(std::vector<double> values);

/// Prints one line of the summary table that bench/run gathers:
/// ROW <tab> row <tab> figure <tab> reference <tab> ratio <tab> goal <tab> met.
/// Empty fields print as "-". `met` is "yes", "no" or "-" (no goal, or nothing to judge).
void printRow(const std::string& row, const std::string& figure, const std::string& reference,
              const std::string& ratio, const std::string& goal, const std::string& met);

/// A duration in seconds as text with a fitting unit ("12.3 µs", "4.56 ms").
[[nodiscard]] std::string formatSeconds(double seconds);
/// A ratio as text ("3.41×"; below 0.1 as a fraction, "1/250×").
[[nodiscard]] std::string formatRatio(double ratio);
/// "yes" when ok, else "no".
[[nodiscard]] std::string metText(bool ok);

}  // namespace dfbench
