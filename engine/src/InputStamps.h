#pragma once

#include "platform/InputSource.h"

#include <memory>

namespace df {

class TimeSource;

/// source's input, with the batch's read time taken from clock when the input phase reads it,
/// and every transition no source stamped (a script's, pushed keys, pads') stamped with it.
/// clock is the run's own, unwrapped: stamps are no readings of the game's, so a replay's
/// clock lines stay as they are. It must outlive the returned input.
[[nodiscard]] std::unique_ptr<InputSource> withInputStamps(std::unique_ptr<InputSource> source,
                                                           TimeSource& clock);

}  // namespace df
