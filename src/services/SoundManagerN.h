// A second sound service for the shorter name list: the same channels, its listener on its own
// node and effects starting at 0.5. Its Init starts the main-screen music on the main service.
#pragma once

#include "services/SoundChannels.h"

namespace tovrel {

class SoundManagerN : public engine::ComponentOf<SoundManagerN, SoundChannels> {
public:
    static constexpr const char* kTypeName = "SoundManagerN";

    SoundManagerN() { effectStartVolume_ = 0.5f; }

    void Init();
    void PlayBGM(SoundNameN soundName, float pitch) { SoundChannels::PlayBGM(toSoundName(soundName), pitch); }
    void PlayEffect(SoundNameN soundName, float volumeScale) {
        SoundChannels::PlayEffect(toSoundName(soundName), volumeScale);
    }
    void PlayEffect(SoundNameN soundName, int volumeScale) {
        SoundChannels::PlayEffect(toSoundName(soundName), volumeScale);
    }
    void PlayEffect(SoundNameN soundName, double volumeScale) {
        SoundChannels::PlayEffect(toSoundName(soundName), volumeScale);
    }
    void PlayEffect(SoundNameN soundName, bool loop) {
        SoundChannels::PlayEffect(toSoundName(soundName), loop);
    }
    // Only the names of the shorter list play.
    void PlayEffect(std::string_view soundName);
};

} // namespace tovrel
