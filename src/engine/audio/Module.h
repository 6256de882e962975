// Installs the audio module: its components, bindings and systems.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::audio {

void install(EngineSetup& setup);

} // namespace engine::audio
