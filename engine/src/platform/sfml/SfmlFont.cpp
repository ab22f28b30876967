#include "platform/Backends.h"

#include <SFML/Graphics/Font.hpp>

namespace df {

bool sfmlFontUsable(const std::string& font_path) {
    sf::Font font;
    return font.loadFromFile(font_path);
}

}  // namespace df
