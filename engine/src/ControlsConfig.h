#pragma once

#include "df/Configuration.h"

#include <optional>
#include <string>
#include <string_view>

namespace df {

/// Reads the settings about controls: bind_<Key>, pad_<Key>, pad_log, fullscreen and
/// music_volume. Returns false when key is none of them. Otherwise stores the value and sets
/// problem to what was wrong with it, if anything: a binding with a problem is ignored whole, a
/// bad switch keeps its value, and a volume out of range is clamped.
bool setControlSetting(std::string_view key, std::string_view value, Configuration& config,
                       std::optional<std::string>& problem);

}  // namespace df
