/*
 * Pixel-size arithmetic for choosing a window: a limit is built from the desktop and the texture
 * side, and a wanted size is cut to it, with one scale for both sides or each side alone. A limit
 * of 0 passes through as no limit.
 */
#include "platform/sfml/WindowLimits.h"

#include <algorithm>
#include <cmath>

namespace df {

namespace {

uint32_t limitSide(uint32_t desktop, uint32_t texture) {
    if (desktop == 0) {
        return texture;
    }
    return texture == 0 ? desktop : std::min(desktop, texture);
}

uint32_t cut(uint32_t side, uint32_t limit) { return limit == 0 ? side : std::min(side, limit); }

}  // namespace

PixelSize windowLimit(PixelSize desktop, uint32_t max_texture_side) {
    return {limitSide(desktop.width, max_texture_side),
            limitSide(desktop.height, max_texture_side)};
}

PixelSize fitKeepingAspect(PixelSize wanted, PixelSize limit) {
    const uint32_t w = cut(wanted.width, limit.width);
    const uint32_t h = cut(wanted.height, limit.height);
    if (w == wanted.width && h == wanted.height) {
        return wanted;
    }
    // The tighter side sets the scale: 1920 × 1080 within 1280 × 1024 gives min(0.667, 0.948),
    // hence 1280 × 720.
    const double scale = std::min(static_cast<double>(w) / static_cast<double>(wanted.width),
                                  static_cast<double>(h) / static_cast<double>(wanted.height));
    const auto side = [scale](uint32_t s) {
        // The 1e-9 keeps a product just under a whole number from being floored one pixel short.
        return std::max<uint32_t>(
            1, static_cast<uint32_t>(std::floor(static_cast<double>(s) * scale + 1e-9)));
    };
    return {side(wanted.width), side(wanted.height)};
}

PixelSize clampEachSide(PixelSize wanted, PixelSize limit) {
    return {cut(wanted.width, limit.width), cut(wanted.height, limit.height)};
}

}  // namespace df
