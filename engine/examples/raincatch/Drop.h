#pragma once

#include "df/Object.h"

namespace raincatch {

/// A drop falling from the top row. Caught by the bucket it adds one to "Caught", fallen out of
/// the world one to "Missed"; either way the next drop starts from the next column of a fixed
/// sequence, so every run with the same keys plays the same.
class Drop : public df::Object {
public:
    explicit Drop(int column);
    int eventHandler(const df::Event* p_e) override;

    /// The column the drop after one in column falls in, for a world width cells wide: never
    /// the first or the last, so the whole drop is in sight.
    [[nodiscard]] static int nextColumn(int column, int width);

private:
    /// Counts the drop under tag, logs it and starts the next one; once only.
    void finish(const char* tag);
    int m_column;
    bool m_finished = false;
};

}  // namespace raincatch
