// Installs the anim module: animators, clips, tweens and node particles, and the system that
// advances animators and tweens once a frame after the components' update.
#pragma once

#include "engine/core/EngineSetup.h"

namespace engine::anim {

void install(EngineSetup& setup);

} // namespace engine::anim
