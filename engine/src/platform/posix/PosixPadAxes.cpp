#include "platform/PadMapper.h"

namespace df {

bool povUpIsPositive() { return false; }  // SFML reads the D-pad's up as -100 here

}  // namespace df
