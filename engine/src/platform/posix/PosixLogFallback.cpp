#include "platform/LogFallback.h"

namespace df {

bool goOnWithoutLog(const std::string& /*path*/, const std::string& /*caption*/) { return false; }

}  // namespace df
