// Fuzzes the input script parser. Besides not crashing: a rejected script gets one short message
// at a line that exists; an accepted one gives at most one event a line, steps that never go
// backwards and real keys, and reads back to the same events when written out again.

#include "FuzzCheck.h"
#include "InputScript.h"
#include "PadScript.h"
#include "df/Keyboard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Event = df::ScriptedEvent;

// Writes each event as its step, its kind and any key or pad text, closed by a newline: a close at
// step 12 becomes "12 close". Every event gets its own line, so the order in the vector is the
// order in the text.
std::string writeScript(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        out += std::to_string(e.step);
        switch (e.kind) {
            case Event::Kind::PRESS:
                out += " press ";
                out += df::Keyboard::keyName(e.key);
                break;
            case Event::Kind::RELEASE:
                out += " release ";
                out += df::Keyboard::keyName(e.key);
                break;
            // A close line names no key. That loses nothing, as checkAccepted has already required
            // UNDEFINED_KEY on such events.
            case Event::Kind::CLOSE:
                out += " close";
                break;
            case Event::Kind::PAD:
                out += ' ';
                out += df::padLineText(e.pad);
                break;
        }
        out += '\n';
    }
    return out;
}

// Compares position by position, so the same events in another order count as different. Pads are
// compared through padLineText, for every kind of event, so two pads that print alike are equal
// here.
bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].step != b[i].step || a[i].kind != b[i].kind || a[i].key != b[i].key ||
            df::padLineText(a[i].pad) != df::padLineText(b[i].pad)) {
            return false;
        }
    }
    return true;
}

void checkAccepted(const std::vector<Event>& events, std::string_view text) {
    FUZZ_CHECK(events.size() <= static_cast<std::size_t>(fuzzcheck::lineCount(text)));
    // Starting from 0 makes the first comparison rule out a negative step too. Several events may
    // share a step, since only a fall is an error: 3, 3, 5 passes and 3, 5, 4 fails.
    int previous_step = 0;
    for (const Event& e : events) {
        FUZZ_CHECK(e.step >= previous_step);
        previous_step = e.step;
        if (e.kind == Event::Kind::CLOSE || e.kind == Event::Kind::PAD) {
            FUZZ_CHECK(e.key == df::Keyboard::UNDEFINED_KEY);
        } else {
            FUZZ_CHECK(e.key >= 0 && e.key < df::Keyboard::KEY_COUNT);
            // writeScript stores keys by name only. A name that led back to another key would
            // change the event on the way through the text.
            FUZZ_CHECK(df::Keyboard::keyFromName(df::Keyboard::keyName(e.key)) == e.key);
        }
    }

    // The second parse fills its own vector, so the events under test stay as they were for the
    // comparison.
    std::vector<Event> again;
    df::Diagnostic error;
    FUZZ_CHECK(df::parseInputScript(writeScript(events), again, error));
    FUZZ_CHECK(sameEvents(events, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Event> events;
    df::Diagnostic error;
    if (df::parseInputScript(text, events, error)) {
        checkAccepted(events, text);
    } else {
        fuzzcheck::checkMessage(error, fuzzcheck::lineCount(text), /*line_zero_allowed=*/false);
    }
    // Rejected scripts return 0 as well, so libFuzzer may keep them in its corpus and mutate them
    // further.
    return 0;
}
