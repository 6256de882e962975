#include "core/Install.h"

namespace tovrel {

void installCore(engine::EngineSetup& setup) {}

} // namespace tovrel
