#pragma once

#include "Diagnostic.h"
#include "df/Keyboard.h"
#include "platform/InputSource.h"
#include "platform/PadEvent.h"

#include <string_view>
#include <utility>
#include <vector>

namespace df {

/// Largest input script read, in bytes.
inline constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = std::size_t{16} * 1024U * 1024U;

/// One line of an input script: what the input manager applies in a step.
struct ScriptedEvent {
    enum class Kind { PRESS, RELEASE, CLOSE, PAD };
    ScriptedEvent() = default;
    ScriptedEvent(int s, Kind k, Keyboard::Key code, PadEvent p = {})
        : step(s), kind(k), key(code), pad(std::move(p)) {}
    int step = 0;             ///< the step whose input phase applies it
    Kind kind = Kind::PRESS;  ///< a key's press or release, a window close, or a pad's event
    Keyboard::Key key = Keyboard::UNDEFINED_KEY;  ///< UNDEFINED_KEY for all but PRESS and RELEASE
    PadEvent pad;                                 ///< PAD: what the pad did
};

/// Adds what event does to its step's batch: a key's transition, the close, or a pad's event
/// placed after the transitions so far.
void addScriptedEvent(const ScriptedEvent& event, InputBatch& batch);

/// Parses "<step> press <key>", "<step> release <key>", "<step> close" and pad lines
/// ("<step> pad <id> press|release button <n>", "<step> pad <id> axis <name> <position>",
/// "<step> pad <id> connect" and "<step> pad <id> remove"); '#' comments and blank lines are
/// skipped. Steps must not go backwards. Returns false with the first problem.
bool parseInputScript(std::string_view text, std::vector<ScriptedEvent>& events, Diagnostic& error);

}  // namespace df
