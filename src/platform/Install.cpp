#include "platform/Install.h"

namespace tovrel {

void installPlatform(engine::EngineSetup& setup) {}

} // namespace tovrel
