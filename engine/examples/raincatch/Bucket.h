#pragma once

#include "df/Object.h"

namespace raincatch {

/// The player's bucket on the bottom row: Left and Right move it one cell a step while held,
/// Q ends the game.
class Bucket : public df::Object {
public:
    Bucket();
    int eventHandler(const df::Event* p_e) override;
};

}  // namespace raincatch
