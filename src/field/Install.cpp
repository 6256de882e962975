#include "field/Install.h"

namespace tovrel {

void installField(engine::EngineSetup& setup) {}

} // namespace tovrel
