#include "engine/physics/Module.h"

namespace engine::physics {

void install(EngineSetup& setup) {}

} // namespace engine::physics
