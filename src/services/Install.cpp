#include "services/Install.h"

#include "services/DelayCallManager.h"

namespace tovrel {

void installServices(engine::EngineSetup& setup) {
    setup.registry.add<DelayCallManager>();
}

} // namespace tovrel
