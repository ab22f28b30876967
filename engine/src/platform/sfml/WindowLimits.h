#pragma once

#include <cstdint>

namespace df {

/// A window size in pixels.
struct PixelSize {
    uint32_t width = 0;
    uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// The largest window worth drawing: the desktop, and no more than the driver's largest texture
/// (a side of 0 in either means unknown, no limit from it).
PixelSize windowLimit(PixelSize desktop, uint32_t max_texture_side);

/// wanted scaled down, keeping its aspect, until it fits within limit; unchanged when it fits.
/// Never below 1 × 1.
PixelSize fitKeepingAspect(PixelSize wanted, PixelSize limit);

/// wanted with each side cut to the limit's.
PixelSize clampEachSide(PixelSize wanted, PixelSize limit);

}  // namespace df
