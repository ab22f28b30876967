#pragma once

#include "replay/ReplaySession.h"

#include <memory>
#include <string>

namespace df {

struct Configuration;

/// Starts recording (replay_record) or playing (replay_play) for a run with these settings, or
/// returns null when neither is set. Playing changes config: the recorded seed, no input script,
/// and headless, the virtual clock and simulated audio (in a window they stay as configured, so
/// the run is watched at its pace with its music). On failure returns null with error set, naming
/// the file and the line where one applies ("replay.txt:3: ...").
[[nodiscard]] std::unique_ptr<ReplaySession> openReplay(Configuration& config, std::string& error);

}  // namespace df
