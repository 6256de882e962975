#include "engine/audio/Module.h"

namespace engine::audio {

void install(EngineSetup& setup) {}

} // namespace engine::audio
