#pragma once

#include "df/Configuration.h"
#include "df/Keyboard.h"

#include <string_view>
#include <vector>

namespace df {

/// Largest input script read, in bytes.
inline constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = std::size_t{16} * 1024U * 1024U;

/// One line of an input script, or one input of a replay: what the input manager applies in a
/// step. FOCUS_LOST comes only from replays; an input script has no line for it.
struct ScriptedEvent {
    enum class Kind { PRESS, RELEASE, CLOSE, FOCUS_LOST };
    int step = 0;             ///< the step whose input phase applies it
    Kind kind = Kind::PRESS;  ///< a key's press or release, a window close, or the focus lost
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;  ///< UNDEFINED_KEY for CLOSE and FOCUS_LOST
};

/// Parses "<step> press <key>", "<step> release <key>" and "<step> close" lines; '#' comments and
/// blank lines are skipped. Steps must not go backwards. Returns false with the first problem.
bool parseInputScript(std::string_view text, std::vector<ScriptedEvent>& events, Diagnostic& error);

}  // namespace df
