#pragma once

namespace df {

/// Keeps the sound library's own messages off the player's terminal, before it first opens a
/// device: OpenAL Soft's log level is 0 unless ALSOFT_LOGLEVEL says otherwise, and ALSA's error
/// messages (it prints a dozen lines when a machine has no sound card) are dropped. The game
/// says in its log what became of the audio. The one place the game sets the sound library's
/// process-wide settings; platform/posix/ and platform/windows/ implement it. Idempotent.
void quietSoundLibrary();

}  // namespace df
