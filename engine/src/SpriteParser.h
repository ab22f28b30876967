#pragma once

#include "Diagnostic.h"
#include "df/Sprite.h"

#include <memory>
#include <string_view>

namespace df {

/// Largest sprite file read, in bytes: a full 1,000,000-cell sprite in 4-byte code points plus
/// line ends and its frame lines.
inline constexpr std::size_t MAX_SPRITE_FILE_BYTES = std::size_t{8} * 1024U * 1024U;

/// Parses sprite file text. Returns the sprite, or null with the first problem in error (its line
/// from 1, 0 for the whole file). Never allocates more than the header's checked size allows.
std::unique_ptr<Sprite> parseSprite(std::string_view text, Diagnostic& error);

}  // namespace df
