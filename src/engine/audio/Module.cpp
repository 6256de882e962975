#include "engine/audio/Module.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"

namespace engine::audio {

void install(EngineSetup& setup) {
    setup.registry.add<AudioSource>();
    setup.registry.add<AudioListener>();
    // Headless runs never open a device; the constructor makes the world the scene's service.
    setup.systems.push_back(std::make_unique<AudioWorld>(setup.scene, !setup.headless));
}

} // namespace engine::audio
