#include "platform/SoundLibraryEnvironment.h"

#include "df/LogManager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace df {

namespace {

constexpr const char* ENGINE_SOUND_SETTINGS = "df-alsoft.conf";

}  // namespace

void prepareSoundLibraryEnvironment() {
    // OpenAL Soft's messages stay off the player's terminal (the log says what became of the
    // audio); a player who asks for them with ALSOFT_LOGLEVEL gets them.
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    if ((level == nullptr || *level == '\0') && !setProcessEnvironment("ALSOFT_LOGLEVEL", "0")) {
        LM().writeLog("AUDIO: cannot set ALSOFT_LOGLEVEL; the sound library may print messages");
    }
    const char* own = std::getenv("ALSOFT_CONF");
    if (own != nullptr && *own != '\0') {
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ENGINE_SOUND_SETTINGS, ec)) {
        return;  // the library's defaults, as without the file
    }
    const std::string path = std::filesystem::absolute(ENGINE_SOUND_SETTINGS, ec).string();
    if (ec || !setProcessEnvironment("ALSOFT_CONF", path.c_str())) {
        LM().writeLog("AUDIO: cannot point ALSOFT_CONF at %s; the sound library's defaults apply",
                      ENGINE_SOUND_SETTINGS);
    }
}

}  // namespace df
