// Installs the ui module: canvas, layout and widgets, and the system that routes the pointer
// (published as the PointerGate and UiSystem services).
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::ui {

void install(EngineSetup& setup);

} // namespace engine::ui
