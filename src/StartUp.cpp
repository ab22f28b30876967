/*
 * Brings the game from nothing to its title screen and holds the table of assets that this needs.
 * startUpGame fixes the order: random seed, protected folders, engine, log, assets, first object.
 * The asset table serves twice, as the list to load and as the source of the folders that output
 * must stay out of.
 */
#include "StartUp.h"

#include "DownArrow.h"
#include "GameStart.h"
#include "HitTiming.h"
#include "LeftArrow.h"
#include "RightArrow.h"
#include "SongSelect.h"
#include "UpArrow.h"
#include "df/GameInputs.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/ResourceManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

/// One asset file loaded at start-up. Paths are relative to the working directory.
struct Asset {
    enum class Kind { SPRITE, MUSIC };
    Kind kind;
    const char* label;
    const char* file;
};

/// The asset table, in load order.
constexpr std::array<Asset, 11> ASSETS{{
    {Asset::Kind::SPRITE, "upArrow", "sprites/uparrow-spr.txt"},
    {Asset::Kind::SPRITE, "downArrow", "sprites/downarrow-spr.txt"},
    {Asset::Kind::SPRITE, "leftArrow", "sprites/leftarrow-spr.txt"},
    {Asset::Kind::SPRITE, "rightArrow", "sprites/rightarrow-spr.txt"},
    {Asset::Kind::SPRITE, "titlescreen", "sprites/titlescreen-spr.txt"},
    {Asset::Kind::SPRITE, "songselect", "sprites/songselect-spr.txt"},
    {Asset::Kind::SPRITE, "gameover", "sprites/gameover-spr.txt"},
    {Asset::Kind::MUSIC, "travelers music", "sounds/Travelers.wav"},
    {Asset::Kind::MUSIC, "weight of the world", "sounds/Weight of the World.wav"},
    {Asset::Kind::MUSIC, "title music", "sounds/titlemusic.wav"},
    {Asset::Kind::MUSIC, "tetris", "sounds/tetris.wav"},
}};

}  // namespace

void loadResources() {
    // The labels are the names by which other code asks for an asset, such as the sprite_label of
    // a lane or the music_label of a song, so a label changed here must change there as well.
    for (const Asset& asset : ASSETS) {
        if (asset.kind == Asset::Kind::SPRITE) {
            df::RM().loadSprite(asset.file, asset.label);
        } else {
            df::RM().loadMusic(asset.file, asset.label);
        }
    }
}

void populateWorld() { new GameStart; }

namespace {

/// The folders of the asset table, each once: no output of the run may be written into them.
std::vector<std::string> assetFolders() {
    std::vector<std::string> folders;
    for (const Asset& asset : ASSETS) {
        std::string folder = std::filesystem::path(asset.file).parent_path().generic_string();
        // The list is short, so a linear search is enough to drop repeats: the eleven assets leave
        // "sprites" and "sounds", in that order.
        if (std::ranges::find(folders, folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

}  // namespace

df::Configuration gameDefaults() {
    df::Configuration defaults;
    defaults.window_title = "arrowbeat";
    return defaults;
}

bool startUpGame() {
    // Feeds the std::rand calls that pick the lanes of spawned arrows. The time counts in whole
    // seconds, so two starts within one second get the same sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Set ahead of the engine start, so the folders are already known when the engine begins to
    // run.
    df::setGameInputs(assetFolders());
    if (df::GM().startUpWithDefaults(gameDefaults()) != 0) {
        df::LM().writeLog("Error starting game manager!");
        df::GM().shutDown();
        return false;
    }
    df::LM().setFlush(true);
    // Needs the running engine, and comes before the first object so that sprites and music can be
    // found by label.
    loadResources();
    populateWorld();
    return true;
}

// Static members outlive a run. A handled step left at 57 would make that arrow class ignore
// keyboard events in step 57 of the next run.
void resetClassLevelState() {
    SongSelect::resetClassState();
    HitTiming::resetClassState();
    UpArrow::resetLastHandledStep();
    DownArrow::resetLastHandledStep();
    LeftArrow::resetLastHandledStep();
    RightArrow::resetLastHandledStep();
}
