// Installs the anim module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::anim {

void install(EngineSetup& setup);

} // namespace engine::anim
