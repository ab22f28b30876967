#include "platform/StopSignals.h"

#include <atomic>

namespace df {

namespace {

// The handler touches nothing but this: a lock-free atomic is safe to write from a signal
// handler, and from the console handler's own thread on Windows.
std::atomic<int> g_stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

bool recordStopRequest(int signal) {
    int expected = 0;
    return !g_stop_signal.compare_exchange_strong(expected, signal);
}

void clearStopRequest() { g_stop_signal.store(0); }

int stopSignal() { return g_stop_signal.load(); }

}  // namespace df
