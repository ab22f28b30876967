#pragma once

#include "platform/PadEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace df {

/// Reads what follows "pad" on an input script line: "<id> press|release button <n>",
/// "<id> axis <name> <position>", "<id> connect" or "<id> remove", taking those fields off rest.
/// Returns what is wrong, or nothing with event filled in.
std::optional<std::string> parsePadLine(std::string_view& rest, PadEvent& event);
/// The event as parsePadLine reads it, "pad" included: "pad 0 axis POVX -100".
[[nodiscard]] std::string padLineText(const PadEvent& event);

}  // namespace df
