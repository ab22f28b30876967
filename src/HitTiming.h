#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace df {
class Object;
}

/// How early or late each hit of a song run was, when the engine setting show_timing is true
/// (otherwise every call does nothing and reads nothing, so runs, logs and frames stay as they
/// are without it). A hit's error is the press's time (the keyboard event's stamp) minus the
/// moment the hit arrow's centre crossed its target's centre as the window shows it: moving on
/// from where its spawn step's world update put it, at that step's time, at its speed of rows a
/// step. Positive is late.
class HitTiming {
public:
    /// Whether show_timing is on.
    [[nodiscard]] static bool enabled();

    /// A song run begins: no hits yet.
    static void beginRun();
    /// A moving arrow was made in this step (before the world update moves it): keeps the step's
    /// time and where the update will put it. Reads no clock.
    static void noteSpawn(const df::Object& moving);
    /// target's lane (lane index lane) hit moving with a press read at press_us: logs
    /// "timing <LANE> <+N|-N> ms", shows it by the targets and keeps it for the summary.
    static void noteHit(std::size_t lane, const df::Object& target, const df::Object& moving,
                        int64_t press_us);
    /// The song run has ended: logs "timing summary: ..." once.
    static void endRun();

    /// The last hit's error to show, in whole milliseconds, its lane and the step it was made
    /// in; whether there is one.
    struct Shown {
        int ms = 0;
        std::size_t lane = 0;
        int step = 0;
    };
    [[nodiscard]] static const Shown* lastShown();

    /// Forgets everything, as at program start. The game never calls it; tests that start the
    /// game more than once in one process do.
    static void resetClassState();

    /// Median, spread (median absolute deviation) and counts of a run's errors in milliseconds.
    struct Summary {
        std::size_t hits = 0;
        int median = 0;
        int spread = 0;
        std::size_t early = 0;
        std::size_t late = 0;
    };
    [[nodiscard]] static Summary summarize(std::vector<int> errors_ms);
    /// "timing summary: <hits> hits, median <+N> ms, spread <N> ms, <E> early, <L> late".
    [[nodiscard]] static std::string summaryLine(const Summary& s);
    /// An error as the log shows it: "+11", "-22", "+0".
    [[nodiscard]] static std::string signedMs(int ms);
};
