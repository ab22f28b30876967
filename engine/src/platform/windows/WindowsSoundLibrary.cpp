#include "platform/SoundLibrary.h"

namespace df {

// A Windows program started from Explorer has no console for the sound library to write to,
// and OpenAL Soft's Windows backends print nothing otherwise.
void quietSoundLibrary() {}

}  // namespace df
