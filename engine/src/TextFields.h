#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

/// The engine's text files quote at most this many bytes of a bad value in a message.
inline constexpr std::size_t MAX_QUOTED_BYTES = 40;

/// The text in single quotes for a message, cut short (at a character boundary) when it is long,
/// with control bytes written as \xNN.
[[nodiscard]] std::string quoted(std::string_view s);

/// Takes the next field, separated by spaces, tabs or a carriage return, off the front of rest;
/// empty when none is left.
std::string_view takeField(std::string_view& rest);

/// Plain decimal digits, with a leading '-' only when negative_allowed; no spaces, no '+'.
/// Overflow is refused, however many digits there are.
[[nodiscard]] std::optional<int64_t> parseDecimal(std::string_view s, bool negative_allowed);

}  // namespace df
