#pragma once

namespace df {

/// Keeps ALSA's error messages (a dozen lines when a machine has no sound card) off the
/// player's terminal: called before the sound library first opens a device, it drops them. The
/// game says in its log what became of the audio. OpenAL Soft's own messages are silenced by
/// its environment (SoundLibraryEnvironment.h). platform/posix/ and platform/windows/ implement
/// it. Idempotent.
void quietSoundLibrary();

}  // namespace df
