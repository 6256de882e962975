// Installs the nav module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::nav {

void install(EngineSetup& setup);

} // namespace engine::nav
