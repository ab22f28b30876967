#pragma once

namespace df {

/// How the run under way is going to end, beyond the game's own choice: what the exit status
/// reports (see ExitStatus.h). Reset when the engine starts.

/// Forgets the previous run's outcome.
void resetRunOutcome();
/// A write to one of the run's outputs failed: what they hold is incomplete.
void noteOutputIncomplete();
/// The connection to the display was lost.
void noteDisplayLost();
[[nodiscard]] bool outputIncomplete();
[[nodiscard]] bool displayLost();

}  // namespace df
