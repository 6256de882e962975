#include "engine/nav/Module.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap2D.h"
#include "engine/nav/NavPatrol.h"
#include "engine/nav/NavWorld.h"

namespace engine::nav {

void install(EngineSetup& setup) {
    setup.registry.add<NavMap2D>();
    setup.registry.add<NavAgent>();
    setup.registry.add<NavPatrol>();
    // The constructor makes the world the scene's NavWorld service.
    setup.systems.push_back(std::make_unique<NavWorld>(setup.scene));
}

} // namespace engine::nav
