#pragma once

#include "platform/InputSource.h"

#include <map>
#include <memory>

namespace df {

/// Input queued by step for the input phase (InputManager::pushKey and pushClose), which the
/// input wrapped by withPushedInput delivers after the source's own input of the step.
class PushedInput {
public:
    /// A press or release for step.
    void push(int step, KeyTransition transition) {
        m_batches[step].transitions.push_back(transition);
    }
    /// A window close for step.
    void pushClose(int step) { m_batches[step].close_requested = true; }
    /// Adds everything queued for steps up to step to batch, and forgets it.
    void takeInto(int step, InputBatch& batch);

private:
    std::map<int, InputBatch> m_batches;
};

/// source's input of each step, followed by what pushed holds for it.
[[nodiscard]] std::unique_ptr<InputSource> withPushedInput(std::unique_ptr<InputSource> source,
                                                           std::shared_ptr<PushedInput> pushed);

}  // namespace df
