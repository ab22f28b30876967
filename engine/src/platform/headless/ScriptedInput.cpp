#include "InputScript.h"
#include "TextFile.h"
#include "platform/Backends.h"
#include "platform/InputSource.h"

#include <vector>

namespace df {

namespace {

/// Input events delivered at their steps.
class ScriptedInput final : public InputSource {
public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events) : m_events(std::move(events)) {}

    void poll(int step, InputBatch& batch) override {
        while (m_next < m_events.size() && m_events[m_next].step <= step) {
            const ScriptedEvent& e = m_events[m_next++];
            switch (e.kind) {
                case ScriptedEvent::Kind::PRESS:
                    batch.transitions.push_back({e.key, KEY_PRESSED});
                    break;
                case ScriptedEvent::Kind::RELEASE:
                    batch.transitions.push_back({e.key, KEY_RELEASED});
                    break;
                case ScriptedEvent::Kind::CLOSE:
                    batch.close_requested = true;
                    break;
                case ScriptedEvent::Kind::FOCUS_LOST:
                    batch.focus_lost = true;
                    break;
                case ScriptedEvent::Kind::PAD:
                    batch.pad_events.push_back(e.pad);
                    batch.pad_events.back().at = batch.transitions.size();
                    break;
            }
        }
    }

private:
    std::vector<ScriptedEvent> m_events;
    std::size_t m_next = 0;
};

}  // namespace

std::unique_ptr<InputSource> makeScriptedInput(const std::string& script_path, std::string& error) {
    std::vector<ScriptedEvent> events;
    if (!script_path.empty()) {
        std::string text;
        std::string why;
        if (!readTextFile(script_path, MAX_INPUT_SCRIPT_BYTES, text, why)) {
            error = script_path + ": " + why;
            return nullptr;
        }
        Diagnostic problem;
        if (!parseInputScript(text, events, problem)) {
            error = script_path + ":" + std::to_string(problem.line) + ": " + problem.message;
            return nullptr;
        }
    }
    return makeEventInput(std::move(events));
}

std::unique_ptr<InputSource> makeEventInput(std::vector<ScriptedEvent> events) {
    return std::make_unique<ScriptedInput>(std::move(events));
}

}  // namespace df
