// Installs the physics module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::physics {

void install(EngineSetup& setup);

} // namespace engine::physics
