// The glide every moving piece of a puzzle level shares: toward its board cell at its speed, and a
// jump when the cell is far (it came out of a portal).
#pragma once

#include "engine/core/Node.h"

namespace tovrel {

// Moves n at most `reach` toward goal; true once it stands there.
bool glide(engine::Node& n, engine::Vec2 goal, float reach);

} // namespace tovrel
