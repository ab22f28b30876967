#pragma once

#include "platform/InputSource.h"

#include <memory>

namespace df {

class TimeSource;

/// source's input, with every transition no source stamped (a script's, pushed keys, pads')
/// stamped with clock's time when the input phase reads it.
/// clock is the run's own, unwrapped: stamps are no readings of the game's, so a replay's
/// clock lines stay as they are. It must outlive the returned input.
[[nodiscard]] std::unique_ptr<InputSource> withInputStamps(std::unique_ptr<InputSource> source,
                                                           TimeSource& clock);

}  // namespace df
