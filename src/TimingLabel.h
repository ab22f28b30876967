#pragma once

#include "df/Object.h"

/// Type string of the label that shows the last hit's timing by the targets.
inline constexpr char TIMING_LABEL_TYPE[] = "TimingLabel";

/// Shows the last hit's timing error for about a second ("+11 ms late", "-22 ms early") on the
/// targets' row, right of the right lane, in the colour of the lane that was hit. Exists only with
/// show_timing: the first hit of a run makes it, and the game-over screen clears it with the play
/// field.
class TimingLabel : public df::Object {
public:
    /// Makes the label unless one is in the world already.
    static void show();

    TimingLabel();
    ~TimingLabel() override;
    TimingLabel(const TimingLabel&) = delete;
    TimingLabel& operator=(const TimingLabel&) = delete;
    TimingLabel(TimingLabel&&) = delete;
    TimingLabel& operator=(TimingLabel&&) = delete;

    /// The last hit's error while it is younger than about a second; nothing after.
    int draw() override;

    /// Steps a hit's error stays on screen: about a second at the configured step length.
    [[nodiscard]] static int shownSteps();
    /// What the label says for an error of ms: "+11 ms late", "-22 ms early", "+0 ms".
    [[nodiscard]] static std::string text(int ms);

private:
    static bool m_alive;  ///< a label is in the world
};
