/*
 * Reads and writes the pad lines of an input script. parsePadLine takes fields off the line one at
 * a time, the pad number first and then the verb, which decides what else is read; padLineText
 * writes an event back in the same form. An error is returned as text that quotes the offending
 * field.
 */
#include "PadScript.h"

#include "PadNames.h"
#include "TextFields.h"

#include <cstdint>

namespace df {

namespace {

// Compares in 64 bits before narrowing, so a number too large for int is refused rather than
// wrapped. Both bounds are included.
std::optional<int> number(std::string_view field, bool negative_allowed, int low, int high) {
    const std::optional<int64_t> n = parseDecimal(field, negative_allowed);
    if (!n || *n < low || *n > high) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

}  // namespace

std::optional<std::string> parsePadLine(std::string_view& rest, PadEvent& event) {
    const std::string_view id_field = takeField(rest);
    const std::optional<int> id = number(id_field, false, 0, MAX_PAD_ID);
    if (!id) {
        return "pad number must be from 0 to " + std::to_string(MAX_PAD_ID) + ", not " +
               quoted(id_field);
    }
    // Clears what an earlier line left in the event. A bad pad number returns before this and
    // leaves the event untouched; a later error leaves it partly filled, so callers must use it
    // only when nothing is returned.
    event = PadEvent{};
    event.pad = *id;
    const std::string_view verb = takeField(rest);
    if (verb == "connect" || verb == "remove") {
        event.kind = verb == "connect" ? PadEvent::Kind::CONNECTED : PadEvent::Kind::REMOVED;
        // Fields after the last one needed stay in rest, here and in the other branches, for the
        // caller to deal with.
        return std::nullopt;
    }
    if (verb == "press" || verb == "release") {
        event.kind =
            verb == "press" ? PadEvent::Kind::BUTTON_PRESSED : PadEvent::Kind::BUTTON_RELEASED;
        const std::string_view word = takeField(rest);
        if (word != "button") {
            return "expected 'button <n>' after 'pad " + std::to_string(*id) + " " +
                   std::string(verb) + "', not " + quoted(word);
        }
        const std::string_view n_field = takeField(rest);
        const std::optional<int> n = number(n_field, false, 0, MAX_PAD_BUTTON);
        if (!n) {
            return "button must be from 0 to " + std::to_string(MAX_PAD_BUTTON) + ", not " +
                   quoted(n_field);
        }
        event.button = *n;
        return std::nullopt;
    }
    if (verb == "axis") {
        event.kind = PadEvent::Kind::AXIS_MOVED;
        const std::string_view name = takeField(rest);
        const std::optional<PadAxis> axis = padAxisFromName(name);
        if (!axis) {
            return "unknown axis " + quoted(name) + " (expected X, Y, Z, R, U, V, POVX or POVY)";
        }
        const std::string_view p_field = takeField(rest);
        const std::optional<int> position = number(p_field, true, -100, 100);
        if (!position) {
            return "axis position must be a whole number from -100 to 100, not " + quoted(p_field);
        }
        event.axis = *axis;
        event.position = static_cast<float>(*position);
        return std::nullopt;
    }
    return "unknown pad action " + quoted(verb) + " (expected press, release, axis, connect or " +
           "remove)";
}

// The position is cut to a whole number, as parsePadLine accepts no other: -100 is written as
// "-100", but 49.7 would become "49". Positions that came from parsePadLine are whole and survive
// unchanged.
std::string padLineText(const PadEvent& event) {
    std::string line = "pad " + std::to_string(event.pad);
    switch (event.kind) {
        case PadEvent::Kind::CONNECTED:
            return line + " connect";
        case PadEvent::Kind::REMOVED:
            return line + " remove";
        case PadEvent::Kind::BUTTON_PRESSED:
            return line + " press button " + std::to_string(event.button);
        case PadEvent::Kind::BUTTON_RELEASED:
            return line + " release button " + std::to_string(event.button);
        case PadEvent::Kind::AXIS_MOVED:
            return line + " axis " + std::string(padAxisName(event.axis)) + " " +
                   std::to_string(static_cast<int>(event.position));
    }
    // Reached only if kind holds none of the enumerators.
    return line;
}

}  // namespace df
