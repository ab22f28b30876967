#include "platform/Backends.h"
#include "platform/SoundLibrary.h"

#include <AL/alc.h>

// Not every alc.h names the disconnect extension's query.
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif

namespace df {

// Opening the default device is not enough on its own: a backend may open and still fail to
// start, and then SFML's streams report Playing and stop within milliseconds. So the device must
// also take a context (which starts the backend's output) and, where the disconnect extension
// exists, still count as connected afterwards. On a machine without a sound card and with no
// ALSOFT_DRIVERS, the default ALSA device fails to open and this returns false; with
// ALSOFT_DRIVERS=null, or wave with a writable output file, it returns true and streams play in
// real time. The context is never made current, so SFML's own device and context are untouched.
bool audioDeviceAvailable() {
    quietSoundLibrary();
    ALCdevice* p_device = alcOpenDevice(nullptr);
    if (p_device == nullptr) {
        return false;
    }
    bool usable = false;
    if (ALCcontext* p_context = alcCreateContext(p_device, nullptr); p_context != nullptr) {
        usable = true;
        if (alcIsExtensionPresent(p_device, "ALC_EXT_disconnect") == ALC_TRUE) {
            ALCint connected = 0;
            alcGetIntegerv(p_device, ALC_CONNECTED, 1, &connected);
            usable = connected != 0;
        }
        alcDestroyContext(p_context);
    }
    alcCloseDevice(p_device);
    return usable;
}

}  // namespace df
