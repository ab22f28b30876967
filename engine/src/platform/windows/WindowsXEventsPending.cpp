#include "platform/x11/XEventsPending.h"

// Windows has no X connection to ask: the window is polled every time.
namespace df {

bool windowEventsMayBePending() { return true; }

int windowConnectionHandle() { return -1; }

}  // namespace df
