/*
 * Keeps one process-wide list of paths; setGameInputs replaces it whole, and the reference from
 * getGameInputs shows later changes.
 */
#include "df/GameInputs.h"

#include <utility>

namespace df {

namespace {

std::vector<std::string>& gameInputs() {
    static std::vector<std::string> paths;
    return paths;
}

}  // namespace

void setGameInputs(std::vector<std::string> paths) { gameInputs() = std::move(paths); }

const std::vector<std::string>& getGameInputs() { return gameInputs(); }

}  // namespace df
