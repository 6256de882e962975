// Installs the render module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::render {

void install(EngineSetup& setup);

} // namespace engine::render
