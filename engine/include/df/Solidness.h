#pragma once

namespace df {

/// How an object takes part in collisions.
enum Solidness {
    HARD,      ///< collides, and blocks other HARD objects
    SOFT,      ///< collides, never blocks
    SPECTRAL,  ///< takes part in no collision
};

}  // namespace df
