// The glide every moving piece of a puzzle level shares: toward its board cell at its speed, and a
// jump when the cell is far (it came out of a portal).
#pragma once

#include "engine/core/Node.h"

namespace tovrel {

// A piece farther than this from its cell came out of a portal and lands at once.
inline constexpr float kGlideJump = 1.5f;

// Moves n at most `reach` toward goal, or straight onto it from `jump` away or more; true once it
// stands there.
bool glide(engine::Node& n, engine::Vec2 goal, float reach, float jump = kGlideJump);

} // namespace tovrel
