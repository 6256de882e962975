// The scene's sound: the device (or none, running silent), the clip cache, the listener's volume
// and the per-frame upkeep of every source. A scene service and a System.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/System.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace engine::audio {

class AudioSource;
class AudioListener;

// Components may outlive the world but must not be enabled once it is gone.
class AudioWorld final : public System {
public:
    // Without openDevice (headless) or when no device opens, everything runs silent.
    AudioWorld(Scene& scene, bool openDevice);
    ~AudioWorld() override;
    AudioWorld(const AudioWorld&) = delete;
    AudioWorld& operator=(const AudioWorld&) = delete;

    void frameUpdate(Scene& scene) override;
    // Moves every source on by dt seconds (frameUpdate uses the frame's length).
    void advance(float dt);

    bool hasDevice() const { return device_ != nullptr; }
    const std::shared_ptr<Device>& device() const { return device_; }
    // The clip at a resource path without extension, loaded once ("SE/click"); null when missing.
    std::shared_ptr<const AudioClip> clip(std::string_view path);

    // Called by the components.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);

private:
    Scene& scene_;
    std::shared_ptr<Device> device_;
    std::optional<ClipCache> cache_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float gain_ = 1.0f;
};

} // namespace engine::audio
