// The whole game's components, bindings and systems, installed in the order the layers build on each other.
#pragma once

#include "engine/core/EngineSetup.h"

namespace tovrel {

void installGame(engine::EngineSetup& setup);

} // namespace tovrel
