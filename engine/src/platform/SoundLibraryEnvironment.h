#pragma once

namespace df {

/// The one place that sets the sound library's environment, before its first device opens
/// (OpenAL Soft reads its settings once, then). Unless the player set ALSOFT_LOGLEVEL, it sets
/// it to 0, so that OpenAL Soft prints nothing. Without ALSOFT_CONF set by the player, it points
/// ALSOFT_CONF at "df-alsoft.conf" in the working folder when that file is there: the engine's
/// own settings for OpenAL Soft (a shorter mixing period than the library's default). A player's
/// ALSOFT_CONF wins, so a file of their own (or a test's file writer) is read instead.
void prepareSoundLibraryEnvironment();

/// Sets an environment variable for this process and the libraries in it; false when it fails.
bool setProcessEnvironment(const char* name, const char* value);

}  // namespace df
