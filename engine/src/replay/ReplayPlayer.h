#pragma once

#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"

#include <memory>
#include <string>
#include <vector>

namespace df {

/// Plays replay (read from path): its clock readings, its input and its music statuses. notes are
/// logged when the engine has started.
[[nodiscard]] std::unique_ptr<ReplaySession> makeReplayPlayer(std::string path, Replay replay,
                                                              std::vector<std::string> notes);

}  // namespace df
