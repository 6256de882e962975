#include "yarnball/Install.h"

namespace tovrel {

void installYarnball(engine::EngineSetup& setup) {}

} // namespace tovrel
