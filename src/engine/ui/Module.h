// Installs the ui module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::ui {

void install(EngineSetup& setup);

} // namespace engine::ui
