/*
 * Passes each batch of runs to the console reporter, then keeps copies of those that did not fail,
 * for lookup by name. Lookups return pointers into that list, so a later ReportRuns call can
 * invalidate them.
 */
#include "RunCollector.h"

namespace dfbench {

namespace {

double unitSeconds(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            break;
    }
    return 1.0;
}

// Joins only these two name parts, so settings such as repetitions stay out of the key: "Draw"
// with args "8/64" gives "Draw/8/64".
std::string keyOf(const benchmark::BenchmarkReporter::Run& run) {
    const auto& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

}  // namespace

// Tabular and without colour: the output usually goes to a log file.
RunCollector::RunCollector() : benchmark::ConsoleReporter(OO_Tabular) {}

void RunCollector::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (!run.error_occurred) {
            m_runs.push_back(run);
        }
    }
}

const RunCollector::Run* RunCollector::find(const std::string& name) const {
    const Run* single = nullptr;
    for (const Run& run : m_runs) {
        if (keyOf(run) != name) {
            continue;
        }
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            return &run;
        }
        // Keeps the first repetition as a fallback and scans on, since a median may come later in
        // the list.
        if (run.run_type == Run::RT_Iteration && single == nullptr) {
            single = &run;
        }
    }
    return single;
}

// The adjusted time is in the run's own unit: 2.5 in milliseconds gives 0.0025.
double RunCollector::realSeconds(const Run& run) {
    return run.GetAdjustedRealTime() * unitSeconds(run.time_unit);
}

double RunCollector::cpuSeconds(const Run& run) {
    return run.GetAdjustedCPUTime() * unitSeconds(run.time_unit);
}

// A result of 0 can also be a counter's real value.
double RunCollector::counter(const Run& run, const std::string& name) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? 0.0 : it->second.value;
}

}  // namespace dfbench
