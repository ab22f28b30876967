#pragma once

// The window's input as the engine reads it: XTest key presses against the stamps the engine
// gives them, and the CPU that reading the window between steps and frames costs. Part of the
// window benchmark (bench/WindowBench.cpp), which needs an X display.

#include <functional>

namespace dfbench {

/// Presses a key with XTest at spread moments of the steps in an engine window on the real
/// clock and prints the row of press-to-stamp latency (median, p99) beside what a stamp taken in
/// the step's input phase (reading once a step) would have been.
void printKeyStampRows(int presses);

/// Runs measure (which returns a CPU share, 0 to 1, or a negative value when it could not
/// measure) with the engine reading the window while the loop waits and with it reading once a
/// step, twice each, interleaved, and prints one row named row: the lower share of each.
/// turn_off_reading is called after start-up in the runs that read once a step.
void printInputCpuRow(
    const char* row,
    const std::function<double(const std::function<void()>& after_start_up)>& measure);

/// Switches the engine's reading of the window between steps and frames off for the rest of the
/// run: the input is read once a step, as the engine read it before.
void readInputOnceAStep();

}  // namespace dfbench
