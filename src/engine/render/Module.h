// Installs the render module: its components, bindings and services (named fields, materials).
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::render {

void install(EngineSetup& setup);

} // namespace engine::render
