/*
 * Turns one key and value about controls into a change of the Configuration. setControlSetting
 * picks the setting by exact name or by prefix and hands the value to a setter, which returns a
 * problem text or nullopt. The binding setters parse the whole list into a local vector and
 * compare it with the bindings already in config before they store it, so a refused line changes
 * nothing. Because of that comparison the order of calls matters: of two lines that claim the same
 * control for different keys, the first one wins.
 */
#include "ControlsConfig.h"

#include "PadNames.h"
#include "TextFields.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace df {

namespace {

constexpr std::string_view BIND_PREFIX = "bind_";
constexpr std::string_view PAD_PREFIX = "pad_";
/// Switches fullscreen; the game never sees it, so nothing may produce it or be it.
constexpr Keyboard::Key ENGINE_KEY = Keyboard::F11;

std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

/// The comma-separated items of a list, trimmed; an empty item stays in, so it can be refused.
std::vector<std::string_view> splitList(std::string_view value) {
    std::vector<std::string_view> items;
    // A blank value gives no items, which readList reports as a missing item; without this test it
    // would give one empty item.
    if (trimBlanks(value).empty()) {
        return items;
    }
    for (;;) {
        const std::size_t comma = value.find(',');
        // When no comma is left, npos makes substr take the rest, so "Left, ,Left" gives "Left",
        // "" and "Left".
        items.push_back(trimBlanks(value.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return items;
        }
        value.remove_prefix(comma + 1);
    }
}

/// Reads the items of a binding line into list (each once), or says what is wrong.
template <typename T, typename Parse>
std::optional<std::string> readList(std::string_view key, std::string_view value, const char* what,
                                    Parse parse, std::vector<T>& list) {
    const std::vector<std::string_view> items = splitList(value);
    if (items.empty()) {
        return std::string(key) + " needs at least one " + what;
    }
    for (const std::string_view item : items) {
        const std::optional<T> parsed = parse(item);
        if (!parsed) {
            return std::string(key) + ": unknown " + what + " " + quoted(item);
        }
        // A repeated item is dropped without a problem: "Left,Left" stores one entry.
        if (std::find(list.begin(), list.end(), *parsed) == list.end()) {
            list.push_back(*parsed);
        }
    }
    return std::nullopt;
}

/// The binding for key in bindings, added when missing.
template <typename B>
B& bindingFor(std::vector<B>& bindings, Keyboard::Key key) {
    for (B& b : bindings) {
        if (b.key == key) {
            return b;
        }
    }
    // A new binding starts with an empty list for the caller to fill; the returned reference is
    // good only until the vector grows again.
    bindings.push_back({key, {}});
    return bindings.back();
}

std::optional<std::string> setKeyBinding(std::string_view key, Keyboard::Key engine_key,
                                         std::string_view value, Configuration& config) {
    std::vector<Keyboard::Key> physical;
    if (auto problem = readList(key, value, "key", Keyboard::keyFromName, physical)) {
        return problem;
    }
    if (std::find(physical.begin(), physical.end(), ENGINE_KEY) != physical.end()) {
        return std::string(key) + ": F11 is the engine's own key (fullscreen); it cannot be bound";
    }
    // A physical key may belong to one engine key only, or a press would be ambiguous. If Left
    // already has it, listing it for another engine key is refused and the message names Left.
    for (const KeyBinding& other : config.key_bindings) {
        if (other.key == engine_key) {
            continue;  // this line replaces that one
        }
        for (const Keyboard::Key p : physical) {
            if (std::find(other.physical.begin(), other.physical.end(), p) !=
                other.physical.end()) {
                return std::string(key) + ": " + std::string(Keyboard::keyName(p)) +
                       " is already bound to " + std::string(Keyboard::keyName(other.key));
            }
        }
    }
    // The new list replaces the old one, it does not add to it.
    bindingFor(config.key_bindings, engine_key).physical = std::move(physical);
    return std::nullopt;
}

// Works like setKeyBinding, on pad_bindings. It needs no F11 test: its items are pad controls, and
// setControlSetting has already refused F11 as the engine key.
std::optional<std::string> setPadBinding(std::string_view key, Keyboard::Key engine_key,
                                         std::string_view value, Configuration& config) {
    std::vector<PadControl> controls;
    if (auto problem = readList(key, value, "pad control ('button <n>' or 'axis <name><+|->')",
                                parsePadControl, controls)) {
        return problem;
    }
    for (const PadBinding& other : config.pad_bindings) {
        if (other.key == engine_key) {
            continue;
        }
        for (const PadControl& c : controls) {
            if (std::find(other.controls.begin(), other.controls.end(), c) !=
                other.controls.end()) {
                return std::string(key) + ": " + padControlName(c) + " is already bound to " +
                       std::string(Keyboard::keyName(other.key));
            }
        }
    }
    bindingFor(config.pad_bindings, engine_key).controls = std::move(controls);
    return std::nullopt;
}

// Takes only the exact lower-case words, so "True" or "1" is a problem and field keeps its value.
std::optional<std::string> setSwitch(std::string_view key, std::string_view value, bool& field) {
    if (value == "true" || value == "false") {
        field = value == "true";
        return std::nullopt;
    }
    return std::string(key) + " must be 'true' or 'false', not " + quoted(value);
}

// A volume out of range is both stored and reported: 150 is stored as 100 and the text ends with
// "using 100". A returned problem therefore does not mean that volume is unchanged; only a value
// that cannot be parsed leaves it alone.
std::optional<std::string> setVolume(std::string_view value, int& volume) {
    const std::optional<ClampedNumber> number = parseClamped(value, 0, 100);
    if (!number) {
        return "music_volume must be a whole number from 0 to 100, not " + quoted(value);
    }
    volume = static_cast<int>(number->value);
    if (!number->clamped) {
        return std::nullopt;
    }
    return "music_volume must be from 0 to 100, not " + quoted(value) + "; using " +
           std::to_string(volume);
}

}  // namespace

bool setControlSetting(std::string_view key, std::string_view value, Configuration& config,
                       std::optional<std::string>& problem) {
    // Clears what an earlier call left, so that returning false never comes with a stale problem.
    problem.reset();
    if (key == "fullscreen") {
        problem = setSwitch(key, value, config.fullscreen);
        return true;
    }
    // Must be tested before the prefixes: pad_log starts with PAD_PREFIX and would otherwise be
    // read as a pad binding for a key named "log".
    if (key == "pad_log") {
        problem = setSwitch(key, value, config.pad_log);
        return true;
    }
    if (key == "music_volume") {
        problem = setVolume(value, config.music_volume);
        return true;
    }
    const bool bind = key.starts_with(BIND_PREFIX);
    const bool pad = key.starts_with(PAD_PREFIX);
    if (!bind && !pad) {
        return false;
    }
    const std::string_view name = key.substr(bind ? BIND_PREFIX.size() : PAD_PREFIX.size());
    const std::optional<Keyboard::Key> engine_key = Keyboard::keyFromName(name);
    // Still returns true for an unknown name: the prefix has already marked the line as a control
    // setting, so the caller gets a problem text and not "none of these".
    if (!engine_key) {
        problem = "unknown key " + quoted(key) + " (" +
                  std::string(bind ? BIND_PREFIX : PAD_PREFIX) +
                  " is followed by a key's name, such as Left)";
        return true;
    }
    // Refuses F11 as the key the game would receive; setKeyBinding refuses it as the physical key.
    if (*engine_key == ENGINE_KEY) {
        problem =
            std::string(key) + ": F11 is the engine's own key (fullscreen); it cannot be bound";
        return true;
    }
    problem = bind ? setKeyBinding(key, *engine_key, value, config)
                   : setPadBinding(key, *engine_key, value, config);
    return true;
}

}  // namespace df
