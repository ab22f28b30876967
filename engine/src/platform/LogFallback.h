#pragma once

#include <string>

namespace df {

/// Called when the log file at path cannot be created (the log has said why on stderr): whether
/// the run goes on without a log. A Windows program started from Explorer has no stderr, so
/// nobody would learn why it did not start: it says so in a message box, once, and goes on
/// without a log file. With a stderr to read (and on other systems) start-up fails, as the
/// message there says. The message box's caption is the game's window title. platform/posix/
/// and platform/windows/ implement it.
bool goOnWithoutLog(const std::string& path, const std::string& caption);

}  // namespace df
