#include "screens/Install.h"

namespace tovrel {

void installScreens(engine::EngineSetup& setup) {}

} // namespace tovrel
