#include "df/ResourceManager.h"

#include "SpriteParser.h"
#include "TextFile.h"
#include "WavInfo.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/Sprite.h"
#include "platform/MusicStream.h"

namespace df {

ResourceManager::ResourceManager() : Manager("ResourceManager") {}

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::getInstance() {
    static ResourceManager instance;
    return instance;
}

int ResourceManager::startUp(std::function<std::unique_ptr<MusicStream>()> make_stream,
                             bool simulated) {
    m_make_stream = std::move(make_stream);
    m_simulated = simulated;
    setStarted(true);
    return 0;
}

void ResourceManager::shutDown() {
    m_musics.clear();
    m_sprites.clear();
    m_make_stream = nullptr;
    setStarted(false);
}

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
    if (m_sprites.size() >= static_cast<std::size_t>(MAX_SPRITES)) {
        LM().writeLog("SPRITE: %s: cannot load '%s': already %d sprites", filename.c_str(),
                      label.c_str(), MAX_SPRITES);
        return -1;
    }
    if (m_sprites.contains(label)) {
        LM().writeLog("SPRITE: %s: label '%s' is already loaded", filename.c_str(), label.c_str());
        return -1;
    }
    std::string text;
    std::string error;
    if (!readTextFile(filename, MAX_SPRITE_FILE_BYTES, text, error)) {
        LM().writeLog("SPRITE: %s: %s", filename.c_str(), error.c_str());
        return -1;
    }
    Diagnostic problem;
    std::unique_ptr<Sprite> sprite = parseSprite(text, problem);
    if (!sprite) {
        if (problem.line > 0) {
            LM().writeLog("SPRITE: %s:%d: %s", filename.c_str(), problem.line,
                          problem.message.c_str());
        } else {
            LM().writeLog("SPRITE: %s: %s", filename.c_str(), problem.message.c_str());
        }
        return -1;
    }
    sprite->setLabel(label);
    m_sprites.emplace(label, std::move(sprite));
    return 0;
}

int ResourceManager::unloadSprite(const std::string& label) {
    return m_sprites.erase(label) == 1 ? 0 : -1;
}

Sprite* ResourceManager::getSprite(const std::string& label) const {
    const auto it = m_sprites.find(label);
    return it == m_sprites.end() ? nullptr : it->second.get();
}

int ResourceManager::loadMusic(const std::string& filename, const std::string& label) {
    if (m_musics.size() >= static_cast<std::size_t>(MAX_MUSICS)) {
        LM().writeLog("MUSIC: %s: cannot load '%s': already %d tracks", filename.c_str(),
                      label.c_str(), MAX_MUSICS);
        return -1;
    }
    if (m_musics.contains(label)) {
        LM().writeLog("MUSIC: %s: label '%s' is already loaded", filename.c_str(), label.c_str());
        return -1;
    }
    WavInfo info;
    std::string error;
    if (!readWavInfo(filename, info, error)) {
        LM().writeLog("MUSIC: %s: %s", filename.c_str(), error.c_str());
        return -1;
    }
    if (!m_make_stream) {
        LM().writeLog("MUSIC: %s: the resource manager is not started", filename.c_str());
        return -1;
    }
    std::unique_ptr<MusicStream> stream = m_make_stream();
    if (!stream->open(filename, error)) {
        LM().writeLog("MUSIC: %s: %s", filename.c_str(), error.c_str());
        return -1;
    }
    if (info.truncated) {
        LM().writeLog(
            "MUSIC: %s: truncated: the header promises more data than the file holds; "
            "it plays for %.3f s",
            filename.c_str(), static_cast<double>(info.duration_us) / 1.0e6);
    }
    auto music = std::make_unique<Music>(std::move(stream));
    music->setLabel(label);
    m_musics.emplace(label, std::move(music));
    return 0;
}

int ResourceManager::unloadMusic(const std::string& label) {
    return m_musics.erase(label) == 1 ? 0 : -1;
}

Music* ResourceManager::getMusic(const std::string& label) const {
    const auto it = m_musics.find(label);
    if (it == m_musics.end()) {
        LM().writeLog("MUSIC: no music loaded under label '%s'", label.c_str());
        return nullptr;
    }
    return it->second.get();
}

}  // namespace df
