#pragma once

#include "df/Configuration.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace df {

/// One engine setting: the key of its "key = value" line, its default as the commented default
/// file and the docs show it, how a value is read into a Configuration and how a Configuration's
/// value reads back.
struct Setting {
    /// The key; for a family of keys (bind_<Key>, pad_<Key>) the prefix they share.
    std::string_view key;
    bool is_family;
    /// The default as text ("33", "window", "false"); empty when unset by default.
    std::string_view default_text;
    /// Stores value for key. Returns what was wrong with it, or nothing; a bad value leaves the
    /// setting as it was, except that a volume out of range is clamped and said so.
    std::optional<std::string> (*read)(std::string_view key, std::string_view value,
                                       Configuration& config);
    /// The setting's value in config as default_text spells it; for a family, empty when none of
    /// its keys is set.
    std::string (*show)(const Configuration& config);
};

/// Every engine setting, in the order packaging/df-config.txt and docs/playing.md list them.
[[nodiscard]] std::span<const Setting> settings();

/// The setting of key: the one of that name, else the family whose prefix key starts with. Null
/// for an unknown key.
[[nodiscard]] const Setting* findSetting(std::string_view key);

}  // namespace df
