#pragma once

#include <map>
#include <string>
#include <vector>

namespace dfbench {

/// The bare-SFML floor program (bench_floor) built beside the benchmarks.
[[nodiscard]] std::string floorProgram();

/// Runs the floor program with `args` and returns the figures it printed as lines
/// "FLOOR <name> <value>"; empty when it could not run or failed (a message on stderr).
[[nodiscard]] std::map<std::string, double> runFloor(const std::vector<std::string>& args);

}  // namespace dfbench
