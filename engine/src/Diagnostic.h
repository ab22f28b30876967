#pragma once

#include <string>

namespace df {

/// One problem found while reading a text file: the line (from 1; 0 for the whole file) and what
/// was wrong.
struct Diagnostic {
    int line = 0;
    std::string message;
    bool stops_start_up = false;  ///< the run must not go on with the default in its place
};

/// "file:line: message", or "file: message" for a problem of the whole file: how every problem
/// found in a file is reported.
[[nodiscard]] std::string located(const std::string& file, const Diagnostic& problem);

}  // namespace df
