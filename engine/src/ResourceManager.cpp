/*
 * Loads sprites and music tracks from files and keeps them under labels until they are unloaded or
 * the manager shuts down. Both kinds of load take the same path: check that the store has room and
 * the label is free, read the file, then hand the result to the store; a failed step is logged and
 * returns -1 with the store unchanged. Music also needs the stream factory that startResources
 * installs, so loadMusic refuses to work without it. The stores own what they hold, and the
 * getters lend raw pointers that die with the entry.
 */
#include "df/ResourceManager.h"

#include "ManagerWiring.h"
#include "SpriteParser.h"
#include "TextFile.h"
#include "WavInfo.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/Sprite.h"
#include "platform/MusicStream.h"

namespace df {

struct ResourceManager::Streams {
    std::function<std::unique_ptr<MusicStream>()> make;
};

ResourceManager::ResourceManager()
    : Manager("ResourceManager"), m_p_streams(std::make_unique<Streams>()) {}

// Defaulted here because destroying what m_p_streams owns needs the complete Streams type.
ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::getInstance() {
    // Built on the first call and shared by every later one.
    static ResourceManager instance;
    return instance;
}

int ManagerWiring::startResources(std::function<std::unique_ptr<MusicStream>()> make_stream,
                                  bool simulated) {
    ResourceManager& rm = RM();
    rm.m_p_streams->make = std::move(make_stream);
    rm.m_simulated = simulated;
    rm.setStarted(true);
    return 0;
}

void ResourceManager::shutDown() {
    // From here on, every pointer that getMusic or getSprite handed out dangles.
    m_musics.clear();
    m_sprites.clear();
    // An empty factory is what loadMusic tests for, so tracks are refused until the next
    // startResources.
    m_p_streams->make = nullptr;
    setStarted(false);
}

namespace {

/// What the sprite and music stores have in common for a load: its log prefix, the name of what
/// it holds and its limit.
struct StoreKind {
    const char* prefix;
    const char* plural;
    int max;
};

/// Whether store has room for one more and label is free; if not, one log line says why.
template <typename Store>
bool roomFor(const Store& store, const StoreKind& kind, const std::string& filename,
             const std::string& label) {
    // Checked before the label, so a full store reports its limit even when the label is also
    // taken.
    if (store.size() >= static_cast<std::size_t>(kind.max)) {
        LM().writeLog("%s: %s: cannot load '%s': already %d %s", kind.prefix, filename.c_str(),
                      label.c_str(), kind.max, kind.plural);
        return false;
    }
    // A taken label is refused, not replaced: pointers to the old resource stay valid, and keep
    // relies on this because emplace would leave the old entry and drop the new resource.
    if (store.contains(label)) {
        LM().writeLog("%s: %s: label '%s' is already loaded", kind.prefix, filename.c_str(),
                      label.c_str());
        return false;
    }
    return true;
}

/// Labels the resource and keeps it in store.
template <typename Store, typename Resource>
void keep(Store& store, const std::string& label, std::unique_ptr<Resource> resource) {
    // Must come before the move, which leaves resource null.
    resource->setLabel(label);
    store.emplace(label, std::move(resource));
}

}  // namespace

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
    if (!roomFor(m_sprites, {"SPRITE", "sprites", MAX_SPRITES}, filename, label)) {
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
        LM().writeLog("SPRITE: %s", located(filename, problem).c_str());
        return -1;
    }
    keep(m_sprites, label, std::move(sprite));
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
    if (!roomFor(m_musics, {"MUSIC", "tracks", MAX_MUSICS}, filename, label)) {
        return -1;
    }
    WavInfo info;
    std::string error;
    if (!readWavInfo(filename, info, error)) {
        LM().writeLog("MUSIC: %s: %s", filename.c_str(), error.c_str());
        return -1;
    }
    // Calling an empty std::function would throw, so this is turned into an ordinary failed load.
    if (!m_p_streams->make) {
        LM().writeLog("MUSIC: %s: the resource manager is not started", filename.c_str());
        return -1;
    }
    std::unique_ptr<MusicStream> stream = m_p_streams->make();
    if (!stream->open(filename, error)) {
        LM().writeLog("MUSIC: %s: %s", filename.c_str(), error.c_str());
        return -1;
    }
    if (info.truncated) {
        // A short file is still loaded, with a warning only. The duration is in microseconds:
        // 1500000 prints as 1.500 s.
        LM().writeLog(
            "MUSIC: %s: truncated: the header promises more data than the file holds; "
            "it plays for %.3f s",
            filename.c_str(), static_cast<double>(info.duration_us) / 1.0e6);
    }
    keep(m_musics, label, ManagerWiring::makeMusic(std::move(stream)));
    return 0;
}

int ResourceManager::unloadMusic(const std::string& label) {
    return m_musics.erase(label) == 1 ? 0 : -1;
}

Music* ResourceManager::getMusic(const std::string& label) const {
    const auto it = m_musics.find(label);
    // Unlike getSprite, a missing label is logged here as well as answered with null.
    if (it == m_musics.end()) {
        LM().writeLog("MUSIC: no music loaded under label '%s'", label.c_str());
        return nullptr;
    }
    return it->second.get();
}

}  // namespace df
