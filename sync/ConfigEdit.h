#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The player's own configuration file: DF_CONFIG when it is set (relative to the working
/// directory), otherwise $XDG_CONFIG_HOME/arrowbeat/df-config.txt (an absolute XDG_CONFIG_HOME
/// only), otherwise ~/.config/arrowbeat/df-config.txt: the file the installed launcher hands the
/// game. On Windows, without DF_CONFIG, df-config.txt in the working directory, which the game
/// reads there.
[[nodiscard]] std::filesystem::path playerConfigPath();

/// The configuration text with every `audio_offset` setting line replaced by
/// "audio_offset = <offset>" (each line's own ending kept), or that line appended when there is
/// none (ended by CRLF when the text has CRLF line ends). Every other byte stays as it was;
/// commented-out lines are settings of nobody and stay too.
[[nodiscard]] std::string withAudioOffset(std::string_view text, int offset);

/// Sets audio_offset in the file at path, as withAudioOffset does, creating the file and its
/// folder when missing. Writes a temporary file beside it, then renames it over the target, so a
/// failure leaves the old file whole. Returns an empty string, or one sentence saying why nothing
/// was written (a target that is not a regular file, an unreadable or unwritable one).
[[nodiscard]] std::string writeAudioOffset(const std::filesystem::path& path, int offset);
