/*
 * Merges input queued by step into the batch that a wrapped source fills. The queue is shared, so
 * whoever holds it can go on pushing while the wrapper polls.
 */
#include "PushedInput.h"

#include <utility>

namespace df {

void PushedInput::takeInto(int step, InputBatch& batch) {
    // The map is ordered by step, so the earliest comes first: with steps 3 and 5 queued, a call
    // for step 5 adds those of 3, then those of 5. Input queued for a step already past is
    // delivered late, not lost.
    while (!m_batches.empty() && m_batches.begin()->first <= step) {
        const InputBatch& queued = m_batches.begin()->second;
        batch.transitions.insert(batch.transitions.end(), queued.transitions.begin(),
                                 queued.transitions.end());
        batch.close_requested = batch.close_requested || queued.close_requested;
        m_batches.erase(m_batches.begin());
    }
}

namespace {

class WithPushedInput final : public InputSource {
public:
    WithPushedInput(std::unique_ptr<InputSource> source, std::shared_ptr<PushedInput> pushed)
        : m_p_source(std::move(source)), m_p_pushed(std::move(pushed)) {}

    void poll(int step, InputBatch& batch) override {
        m_p_source->poll(step, batch);
        m_p_pushed->takeInto(step, batch);
    }

private:
    std::unique_ptr<InputSource> m_p_source;
    std::shared_ptr<PushedInput> m_p_pushed;
};

}  // namespace

std::unique_ptr<InputSource> withPushedInput(std::unique_ptr<InputSource> source,
                                             std::shared_ptr<PushedInput> pushed) {
    return std::make_unique<WithPushedInput>(std::move(source), std::move(pushed));
}

}  // namespace df
