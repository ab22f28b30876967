#pragma once

#include "df/Manager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace df {

class ManagerWiring;
class Music;
class Sprite;

/// Holds sprites and music tracks by label. Loaders report failures in the log, with the file and
/// line, and leave the label undefined.
class ResourceManager : public Manager {
public:
    static constexpr int MAX_SPRITES = 1000;
    static constexpr int MAX_MUSICS = 50;

    static ResourceManager& getInstance();
    ~ResourceManager() override;

    /// Unloads everything. (The game manager starts it on the run's audio, a device's or a
    /// simulated one.)
    void shutDown();

    /// Reads a sprite file and keeps it under label. Returns 0, or -1 (one log line) on failure.
    int loadSprite(const std::string& filename, const std::string& label);
    int unloadSprite(const std::string& label);
    /// The sprite, or null when the label is not loaded.
    [[nodiscard]] Sprite* getSprite(const std::string& label) const;

    /// Opens a WAV file as a stream (not read whole) under label. Returns 0, or -1 on failure.
    int loadMusic(const std::string& filename, const std::string& label);
    int unloadMusic(const std::string& label);
    /// The music, or null (with a log line) when the label is not loaded.
    [[nodiscard]] Music* getMusic(const std::string& label) const;

    /// Whether music streams are simulated in this run.
    [[nodiscard]] bool isAudioSimulated() const { return m_simulated; }

private:
    friend class ManagerWiring;
    /// What opens the music streams of the run.
    struct Streams;
    ResourceManager();
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> m_sprites;
    std::map<std::string, std::unique_ptr<Music>, std::less<>> m_musics;
    std::unique_ptr<Streams> m_p_streams;
    bool m_simulated = true;
};

inline ResourceManager& RM() { return ResourceManager::getInstance(); }

}  // namespace df
