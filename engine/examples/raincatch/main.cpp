// raincatch: catch the falling drops in a bucket. Left and Right move the bucket, Q quits.
// It runs in a window, or headless from df-config.txt (see the engine's docs).
#include "Bucket.h"
#include "Drop.h"
#include "df/ExitStatus.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/ResourceManager.h"
#include "df/ViewObject.h"

namespace {

void addCounter(const char* name, df::ViewObjectLocation where, df::Color color) {
    auto* p_counter = new df::ViewObject;  // the world owns it
    p_counter->setViewString(name);
    p_counter->setLocation(where);
    p_counter->setColor(color);
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    df::Configuration defaults;
    defaults.window_title = "raincatch";
    defaults.window_horizontal_chars = 40;
    defaults.window_vertical_chars = 16;
    defaults.window_horizontal_pixels = 640;
    defaults.window_vertical_pixels = 512;
    if (df::GM().startUpWithDefaults(defaults) != 0) {
        df::GM().shutDown();
        return df::EXIT_START_FAILED;
    }
    if (df::RM().loadSprite("sprites/bucket-spr.txt", "bucket") != 0 ||
        df::RM().loadSprite("sprites/drop-spr.txt", "drop") != 0) {
        df::LM().writeMessage("raincatch: the sprites are missing");
        df::GM().shutDown();
        return df::EXIT_START_FAILED;
    }
    addCounter("Caught", df::TOP_LEFT, df::GREEN);
    addCounter("Missed", df::TOP_RIGHT, df::RED);
    new raincatch::Bucket;
    new raincatch::Drop(3);
    df::GM().run();
    df::GM().shutDown();
    return df::runExitStatus();
}
