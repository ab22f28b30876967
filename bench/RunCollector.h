#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace dfbench {

/// Prints what the console reporter prints and keeps every run, so that a program can set its
/// figures side by side with their references once all its benchmarks have run.
class RunCollector : public benchmark::ConsoleReporter {
public:
    RunCollector();

    void ReportRuns(const std::vector<Run>& runs) override;

    /// The run registered as name ("Function/arg1/arg2", without the time-type suffixes): its
    /// median when it was repeated, else its only run. Null when it did not run or failed.
    [[nodiscard]] const Run* find(const std::string& name) const;

    /// Wall-clock seconds per iteration.
    [[nodiscard]] static double realSeconds(const Run& run);
    /// CPU seconds per iteration (the process's or the thread's, as the benchmark measured).
    [[nodiscard]] static double cpuSeconds(const Run& run);
    /// The value of a user counter, or 0 when the run has none of that name.
    [[nodiscard]] static double counter(const Run& run, const std::string& name);

private:
    std::vector<Run> m_runs;
};

}  // namespace dfbench
