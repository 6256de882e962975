#include "engine/ui/Module.h"

namespace engine::ui {

void install(EngineSetup& setup) {}

} // namespace engine::ui
