#include "services/Install.h"

namespace tovrel {

void installServices(engine::EngineSetup& setup) {}

} // namespace tovrel
