#pragma once

#include "df/Configuration.h"
#include "replay/ReplaySession.h"

#include <memory>
#include <string>

namespace df {

/// Records the run into config.replay_record (created or truncated now), every line written to the
/// file as soon as it is known. Returns null with error set when the file cannot be written.
[[nodiscard]] std::unique_ptr<ReplaySession> makeReplayRecorder(const Configuration& config,
                                                                std::string& error);

}  // namespace df
