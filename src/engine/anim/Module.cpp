#include "engine/anim/Module.h"

namespace engine::anim {

void install(EngineSetup& setup) {}

} // namespace engine::anim
