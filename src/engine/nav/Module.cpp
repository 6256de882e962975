#include "engine/nav/Module.h"

namespace engine::nav {

void install(EngineSetup& setup) {}

} // namespace engine::nav
