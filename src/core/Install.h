// Registers this folder's components, bindings and systems with the engine.
#pragma once

#include "engine/core/EngineSetup.h"

namespace tovrel {

void installCore(engine::EngineSetup& setup);

} // namespace tovrel
