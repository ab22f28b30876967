/*
 * Brings up the engine, then the click track, then the calibration screen. The track must come
 * before the screen, whose constructor looks it up by label.
 */
#include "SyncStartUp.h"

#include "ConfigEdit.h"
#include "SyncScreen.h"
#include "df/GameInputs.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/ResourceManager.h"

#include <optional>

bool startUpSync() {
    df::setGameInputs({"sounds"});
    if (df::GM().startUp() != 0) {
        df::LM().writeLog("Error starting game manager!");
        df::GM().shutDown();
        return false;
    }
    df::LM().setFlush(true);
    df::RM().loadMusic(CLICK_TRACK_FILE, CLICK_TRACK_LABEL);
    const int offset = df::GM().getConfiguration().audio_offset;
    // The engine's special value for auto becomes an empty optional, so it is never used as a
    // number of milliseconds.
    new SyncScreen(playerConfigPath(), offset == df::Configuration::AUDIO_OFFSET_AUTO
                                           ? std::nullopt
                                           : std::optional<int>(offset));
    return true;
}
