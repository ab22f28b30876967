#include "platform/sfml/DisplayProbe.h"

// Windows has no X server to look at: SFML reaches the system's own windowing, which is always
// there, and how a window is lost is its own business. The refresh rate comes from elsewhere.
namespace df {

DisplayProbe::~DisplayProbe() = default;

bool DisplayProbe::reach(std::string& /*error*/) { return true; }

int DisplayProbe::refreshRate() const { return 0; }

std::vector<MonitorMode> DisplayProbe::monitors() const { return {}; }

void watchWindow(sf::WindowHandle /*window*/) {}

}  // namespace df
