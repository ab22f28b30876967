/*
 * Tests a font file by loading it into a temporary font.
 */
#include "platform/Backends.h"
#include "platform/sfml/SfmlInputFile.h"

#include <SFML/Graphics/Font.hpp>

namespace df {

bool sfmlFontUsable(const std::string& font_path, std::string& error) {
    // Must outlive the font, which reads from it.
    SfmlInputFile file;
    sf::Font font;
    return loadFontFile(font, file, font_path, error);
}

}  // namespace df
