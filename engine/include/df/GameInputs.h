#pragma once

#include <string>
#include <vector>

namespace df {

/// Files and folders the game reads after the engine has started (its sprites and sounds, say).
/// Start-up refuses an output (log_file, frame_dump, replay_record) that is one of them or lies
/// inside one of the folders, as it refuses one that would overwrite the engine's own inputs.
/// Paths are relative to the working directory; set before GameManager::startUp.
void setGameInputs(std::vector<std::string> paths);
/// The paths set last.
[[nodiscard]] const std::vector<std::string>& getGameInputs();

}  // namespace df
