#include "SyncStartUp.h"
#include "df/ExitStatus.h"
#include "df/GameManager.h"

// The arguments are not looked at. On Windows, SFML's main module supplies WinMain and calls this.
int main(int /*argc*/, char** /*argv*/) {
    if (!startUpSync()) {
        return df::EXIT_START_FAILED;
    }
    df::GM().run();
    df::GM().shutDown();
    return df::runExitStatus();
}
