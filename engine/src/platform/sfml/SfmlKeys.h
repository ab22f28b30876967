#pragma once

#include "df/Keyboard.h"

#include <SFML/Window/Keyboard.hpp>

namespace df {

/// The engine key for an SFML key code; UNDEFINED_KEY for keys the engine does not have.
[[nodiscard]] Keyboard::Key fromSfmlKey(sf::Keyboard::Key key);

}  // namespace df
