// Registers the boot and loading flow's components and bindings with the engine.
#pragma once

#include "engine/core/EngineSetup.h"

namespace tovrel {

void installBoot(engine::EngineSetup& setup);

} // namespace tovrel
