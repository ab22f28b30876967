#include "platform/SoundLibrary.h"

#include <dlfcn.h>

extern "C" {
// ALSA's error handler, as alsa-lib declares it; its messages are dropped.
// NOLINTNEXTLINE(cert-dcl50-cpp): the C library's own variadic signature
static void dfDropAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/,
                            int /*err*/, const char* /*fmt*/, ...) {}
}

namespace df {

namespace {

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

void quietSoundLibrary() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // OpenAL Soft loads ALSA itself when it first looks for a device; loaded here first (and
    // kept), the handler set now is the one that library uses. Without ALSA there is nothing
    // to quiet.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    // dlsym gives an object pointer; POSIX guarantees it converts to the function's.
    auto set_handler =
        reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) {
        (void)set_handler(dfDropAlsaError);
    }
}

}  // namespace df
