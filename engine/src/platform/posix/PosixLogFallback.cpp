#include "platform/LogFallback.h"

namespace df {

bool goOnWithoutLog(const std::string& /*path*/) { return false; }

}  // namespace df
