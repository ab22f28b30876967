#pragma once

#include "InputFile.h"

#include <SFML/System/InputStream.hpp>

namespace sf {
class Font;
}

#include <string>

namespace df {

/// An input file handed to SFML as a stream, so that SFML reads the very file the engine checked
/// (a regular file) and never opens the path itself. It must outlive what SFML loads from it:
/// music and fonts read from their stream as they are used.
class SfmlInputFile final : public sf::InputStream {
public:
    /// Opens path as InputFile::open does.
    bool open(const std::string& path, std::string& error) { return m_file.open(path, error); }
    [[nodiscard]] InputFile& file() { return m_file; }

    sf::Int64 read(void* data, sf::Int64 size) override {
        if (size <= 0) {
            return 0;
        }
        const std::size_t got = m_file.read(data, static_cast<std::size_t>(size));
        return got == 0 && m_file.failed() ? -1 : static_cast<sf::Int64>(got);
    }
    sf::Int64 seek(sf::Int64 position) override { return m_file.seek(position) ? position : -1; }
    sf::Int64 tell() override { return m_file.tell(); }
    sf::Int64 getSize() override { return m_file.size(); }

private:
    InputFile m_file;
};

/// Loads a font from path through file, which must then live as long as the font. Returns false
/// with the reason in error: the file's (InputFile::open) or "not a font".
bool loadFontFile(sf::Font& font, SfmlInputFile& file, const std::string& path, std::string& error);

}  // namespace df
