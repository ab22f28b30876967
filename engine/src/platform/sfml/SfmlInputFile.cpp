/*
 * Opens the font's file first and then has SFML parse it as a stream, stopping at the first
 * failure.
 */
#include "SfmlInputFile.h"

#include <SFML/Graphics/Font.hpp>

namespace df {

bool loadFontFile(sf::Font& font, SfmlInputFile& file, const std::string& path,
                  std::string& error) {
    if (!file.open(path, error)) {
        return false;
    }
    if (!font.loadFromStream(file)) {
        error = "not a font";
        return false;
    }
    return true;
}

}  // namespace df
