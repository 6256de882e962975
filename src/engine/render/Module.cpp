#include "engine/render/Module.h"

#include "engine/render/Camera.h"

namespace engine::render {

void install(EngineSetup& setup) { setup.registry.add<Camera>(); }

} // namespace engine::render
