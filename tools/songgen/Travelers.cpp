#include "Songs.h"
namespace songgen {
std::vector<std::int16_t> renderTravelers() { return renderKorobeiniki(); }
std::vector<std::int16_t> renderWeightOfTheWorld() { return renderKorobeiniki(); }
std::vector<std::int16_t> renderTitleMusic() { return renderKorobeiniki(); }
}  // namespace songgen
