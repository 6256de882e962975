// Registers this folder's components, bindings and systems with the engine.
#pragma once

#include "engine/core/EngineSetup.h"

namespace tovrel {

void installScreens(engine::EngineSetup& setup);

} // namespace tovrel
