#pragma once

#include "replay/ReplaySession.h"

#include <memory>
#include <string>
#include <vector>

namespace df {

struct Configuration;

/// Starts recording (replay_record) or playing (replay_play) for a run with these settings, or
/// returns null when neither is set. Playing changes config: the recorded seed, no input script,
/// and headless, the virtual clock and simulated audio (in a window they stay as configured, so
/// the run is watched at its pace with its music). On failure returns null with error set, naming
/// the file and the line where one applies ("replay.txt:3: ..."). What the run should know of the
/// change is added to notes, for the log once it is open.
[[nodiscard]] std::unique_ptr<ReplaySession> openReplay(Configuration& config,
                                                        std::vector<std::string>& notes,
                                                        std::string& error);

}  // namespace df
