#include "explore/Install.h"

namespace tovrel {

void installExplore(engine::EngineSetup& setup) {}

} // namespace tovrel
