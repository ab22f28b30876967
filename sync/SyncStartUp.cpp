#include "SyncStartUp.h"

#include "ConfigEdit.h"
#include "SyncScreen.h"
#include "df/GameInputs.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/ResourceManager.h"

bool startUpSync() {
    df::setGameInputs({"sounds"});
    if (df::GM().startUp() != 0) {
        df::LM().writeLog("Error starting game manager!");
        df::GM().shutDown();
        return false;
    }
    df::LM().setFlush(true);
    df::RM().loadMusic(CLICK_TRACK_FILE, CLICK_TRACK_LABEL);
    new SyncScreen(playerConfigPath());
    return true;
}
