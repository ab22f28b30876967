#pragma once

#include "df/Configuration.h"
#include "df/Keyboard.h"
#include "platform/InputSource.h"

#include <string_view>
#include <vector>

namespace df {

/// Largest input script read, in bytes.
inline constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = std::size_t{16} * 1024U * 1024U;

/// One line of an input script: what the input manager applies in a step.
struct ScriptedEvent {
    enum class Kind { PRESS, RELEASE, CLOSE };
    int step = 0;                                 ///< the step whose input phase applies it
    Kind kind = Kind::PRESS;                      ///< a key's press or release, or a window close
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;  ///< UNDEFINED_KEY for CLOSE
};

/// Adds what event does to its step's batch: a key's transition, or the close.
void addScriptedEvent(const ScriptedEvent& event, InputBatch& batch);

/// Parses "<step> press <key>", "<step> release <key>" and "<step> close" lines; '#' comments and
/// blank lines are skipped. Steps must not go backwards. Returns false with the first problem.
bool parseInputScript(std::string_view text, std::vector<ScriptedEvent>& events, Diagnostic& error);

}  // namespace df
