/*
 * Reads and parses a whole input script up front, then hands its events out as steps are polled. A
 * failed read or parse returns null with the path in the error.
 */
#include "InputScript.h"
#include "TextFile.h"
#include "platform/Backends.h"
#include "platform/InputSource.h"

#include <vector>

namespace df {

namespace {

/// An input script's events, each delivered in its step.
class ScriptedInput final : public InputSource {
public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events) : m_events(std::move(events)) {}

    void poll(int step, InputBatch& batch) override {
        // Stops at the first event still ahead, so the events must be in step order: with steps 3,
        // 9, 5, a poll at 5 delivers only the first. Events from skipped steps are caught up here.
        while (m_next < m_events.size() && m_events[m_next].step <= step) {
            addScriptedEvent(m_events[m_next++], batch);
        }
    }

private:
    std::vector<ScriptedEvent> m_events;
    std::size_t m_next = 0;
};

}  // namespace

std::unique_ptr<InputSource> makeScriptedInput(const std::string& script_path, std::string& error) {
    std::vector<ScriptedEvent> events;
    // An empty path is no error: the source simply has no events.
    if (!script_path.empty()) {
        std::string text;
        std::string why;
        if (!readTextFile(script_path, MAX_INPUT_SCRIPT_BYTES, text, why)) {
            error = script_path + ": " + why;
            return nullptr;
        }
        Diagnostic problem;
        if (!parseInputScript(text, events, problem)) {
            error = located(script_path, problem);
            return nullptr;
        }
    }
    return std::make_unique<ScriptedInput>(std::move(events));
}

}  // namespace df
