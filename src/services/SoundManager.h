// The game's sound service on "Main Camera": background music and effects by sound name, and the
// two volumes the settings store keeps under "bgm" and "effect".
#pragma once

#include "services/SoundChannels.h"

#include "engine/core/NodeRef.h"

namespace engine {
class Scene;
}

namespace tovrel {

class SoundManager : public engine::ComponentOf<SoundManager, SoundChannels> {
public:
    static constexpr const char* kTypeName = "SoundManager";

    SoundManager() { effectStartVolume_ = 0.7f; }

    // The live service on "Main Camera", added there when it has none; it is not initialised
    // here. Null only when the scene has no "Main Camera".
    static SoundManager* Instance(engine::Scene& scene);
    // The same through a handle the caller keeps, looked up again only once the service has gone:
    // for callers that play a sound at every hit.
    static SoundManager* Instance(engine::Scene& scene, engine::CompRef<SoundManager>& kept);

    // Once per service: the camera's listener, the two channels (music looping, effects at 0.7)
    // and the main-screen music.
    void Init();

    // The volumes to and from the settings store; an absent key reads as 0. False when the store
    // is missing or cannot be written.
    bool saveVolumes();
    void loadVolumes();
};

} // namespace tovrel
