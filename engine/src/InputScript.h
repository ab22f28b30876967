#pragma once

#include "df/Configuration.h"
#include "df/Keyboard.h"

#include <string_view>
#include <vector>

namespace df {

/// Largest input script read, in bytes.
inline constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = std::size_t{16} * 1024U * 1024U;

/// One line of an input script.
struct ScriptedEvent {
    enum class Kind { PRESS, RELEASE, CLOSE };
    int step = 0;
    Kind kind = Kind::PRESS;
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;  ///< UNDEFINED_KEY for CLOSE
};

/// Parses "<step> press <key>", "<step> release <key>" and "<step> close" lines; '#' comments and
/// blank lines are skipped. Steps must not go backwards. Returns false with the first problem.
bool parseInputScript(std::string_view text, std::vector<ScriptedEvent>& events, Diagnostic& error);

}  // namespace df
