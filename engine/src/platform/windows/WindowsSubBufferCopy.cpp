#include "platform/sfml/SubBufferCopy.h"

namespace df {

// WGL has no copy of part of the back buffer, so frames are swapped whole; the drivers make
// swaps wait for the vertical blank, which cannot be asked here.
SubBufferCopy::SubBufferCopy() : m_swap_control(true) {}

}  // namespace df
