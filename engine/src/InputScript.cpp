/*
 * Turns script text into a list of events ordered by step, and adds such events to a step's input
 * batch. parseInputScript cuts each line down to its event part and hands it to parseEvent, which
 * takes fields off the front one by one and returns a message at the first problem. That message,
 * with its line number, ends the parse.
 */
#include "InputScript.h"

#include "PadScript.h"
#include "TextFields.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace df {

namespace {

/// A step: plain decimal digits, at most INT32_MAX however many digits there are.
std::optional<int> parseStep(std::string_view s) {
    const std::optional<std::int64_t> value = parseDecimal(s, false);
    // Compared while still 64 bits wide, so 2147483648 is refused here and the cast below cannot
    // change the value.
    if (!value || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

/// Reads one line that holds an event (comments already cut off). Returns an error message, or
/// nothing with event filled in.
std::optional<std::string> parseEvent(std::string_view rest, ScriptedEvent& event) {
    // Each takeField call moves rest past the field it returns, so the order of these calls is the
    // grammar. rest is a by-value view, so the caller's line stays whole.
    const std::string_view step_field = takeField(rest);
    const std::optional<int> step = parseStep(step_field);
    if (!step) {
        return "step must be a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::int32_t>::max()) + ", not " +
               quoted(step_field);
    }
    event.step = *step;

    const std::string_view verb = takeField(rest);
    if (verb.empty()) {
        return std::string("missing action (press, release or close) after the step");
    }
    if (verb == "close") {
        event.kind = ScriptedEvent::Kind::CLOSE;
        event.key = Keyboard::UNDEFINED_KEY;
    } else if (verb == "press" || verb == "release") {
        event.kind = verb == "press" ? ScriptedEvent::Kind::PRESS : ScriptedEvent::Kind::RELEASE;
        const std::string_view name = takeField(rest);
        if (name.empty()) {
            return "missing key name after '" + std::string(verb) + "'";
        }
        const std::optional<Keyboard::Key> key = Keyboard::keyFromName(name);
        if (!key) {
            return "unknown key " + quoted(name);
        }
        event.key = *key;
    } else if (verb == "pad") {
        event.kind = ScriptedEvent::Kind::PAD;
        event.key = Keyboard::UNDEFINED_KEY;
        if (auto problem = parsePadLine(rest, event.pad)) {
            return problem;
        }
    } else {
        return "unknown action " + quoted(verb) + " (expected press, release, close or pad)";
    }

    // Checked once for all the actions: "5 close now" is refused because of "now".
    const std::string_view extra = takeField(rest);
    if (!extra.empty()) {
        return "unexpected " + quoted(extra) + " at the end of the line";
    }
    return std::nullopt;
}

}  // namespace

bool parseInputScript(std::string_view text, std::vector<ScriptedEvent>& events,
                      Diagnostic& error) {
    // Collected apart from events, which is replaced only once the whole text has parsed; any
    // problem leaves it empty, never half filled.
    std::vector<ScriptedEvent> parsed;
    int previous_step = 0;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const int line_number = lines.number();

        // Without a '#', find gives npos and substr keeps the whole line. "12 press Left # jump"
        // becomes "12 press Left ".
        line = line.substr(0, line.find('#'));
        // The blank test consumes a copy, because parseEvent still needs the step field at the
        // front of line.
        std::string_view probe = line;
        if (takeField(probe).empty()) {
            continue;  // blank or comment only
        }
        ScriptedEvent event;
        if (auto problem = parseEvent(line, event)) {
            events.clear();
            error.line = line_number;
            error.message = std::move(*problem);
            return false;
        }
        // Equal steps pass, so several events can share one step: steps 10, 10, 9 fail at the
        // third line with "9 after 10".
        if (event.step < previous_step) {
            events.clear();
            error.line = line_number;
            error.message = "step goes backwards (" + std::to_string(event.step) + " after " +
                            std::to_string(previous_step) + ")";
            return false;
        }
        previous_step = event.step;
        parsed.push_back(event);
    }
    events = std::move(parsed);
    return true;
}

void addScriptedEvent(const ScriptedEvent& event, InputBatch& batch) {
    switch (event.kind) {
        case ScriptedEvent::Kind::PRESS:
            batch.transitions.push_back({event.key, KEY_PRESSED});
            break;
        case ScriptedEvent::Kind::RELEASE:
            batch.transitions.push_back({event.key, KEY_RELEASED});
            break;
        case ScriptedEvent::Kind::CLOSE:
            batch.close_requested = true;
            break;
        case ScriptedEvent::Kind::PAD:
            batch.pad_events.push_back(event.pad);
            // Records how many transitions come before the pad event, which keeps its place among
            // the keys although it sits in another list: after one press and before a second, at
            // is 1.
            batch.pad_events.back().at = batch.transitions.size();
            break;
    }
}

}  // namespace df
