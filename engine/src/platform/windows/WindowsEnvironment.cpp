#include "platform/SoundLibraryEnvironment.h"

#include <cstdlib>

namespace df {

// The C run-time's copy of the environment, which getenv reads: OpenAL Soft reads its settings
// with getenv too.
bool setProcessEnvironment(const char* name, const char* value) {
    return _putenv_s(name, value) == 0;
}

}  // namespace df
