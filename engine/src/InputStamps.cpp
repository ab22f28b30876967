/*
 * Wraps an input source so that its transitions leave poll with a time: the inner source fills the
 * batch first, then those still at NO_STAMP get the clock's, and stamps already set are kept.
 */
#include "InputStamps.h"

#include "platform/TimeSource.h"

#include <utility>

namespace df {

namespace {

class InputStamps final : public InputSource {
public:
    InputStamps(std::unique_ptr<InputSource> source, TimeSource& clock)
        : m_p_source(std::move(source)), m_clock(clock) {}

    void poll(int step, InputBatch& batch) override {
        m_p_source->poll(step, batch);
        // Read once, so all transitions stamped here share one time.
        const int64_t now = m_clock.now();
        for (KeyTransition& t : batch.transitions) {
            if (t.stamp == NO_STAMP) {
                t.stamp = now;
            }
        }
    }

private:
    std::unique_ptr<InputSource> m_p_source;
    TimeSource& m_clock;
};

}  // namespace

std::unique_ptr<InputSource> withInputStamps(std::unique_ptr<InputSource> source,
                                             TimeSource& clock) {
    return std::make_unique<InputStamps>(std::move(source), clock);
}

}  // namespace df
