#pragma once

#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"

#include <memory>
#include <string>
#include <vector>

namespace df {

/// Plays replay (read from path): its clock readings, its input and its music statuses.
[[nodiscard]] std::unique_ptr<ReplaySession> makeReplayPlayer(std::string path, Replay replay);

}  // namespace df
