/*
 * Puts the file name before a problem's message, with the line number only when it is positive.
 */
#include "Diagnostic.h"

namespace df {

std::string located(const std::string& file, const Diagnostic& problem) {
    if (problem.line > 0) {
        return file + ":" + std::to_string(problem.line) + ": " + problem.message;
    }
    return file + ": " + problem.message;
}

}  // namespace df
