/*
 * Sets an environment variable, overwriting an existing value; false if setenv fails.
 */
#include "platform/SoundLibraryEnvironment.h"

#include <cstdlib>

namespace df {

bool setProcessEnvironment(const char* name, const char* value) {
    return setenv(name, value, 1) == 0;
}

}  // namespace df
