// What both sound services are made of: a looping music channel whose pitch glides over one
// second, an effect channel of overlapping one-shots plus one main clip, and the clip cache keyed
// by sound name alone (so the folder of a name's first use decides its clip for both channels).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "services/SoundName.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace tovrel {

class SoundChannels : public engine::Component {
public:
    engine::CompRef<engine::audio::AudioListener> m_AudioListener;
    engine::CompRef<engine::audio::AudioSource> m_ASBGM;
    engine::CompRef<engine::audio::AudioSource> m_ASEffect;
    std::map<SoundName, std::shared_ptr<const engine::audio::AudioClip>> m_ACDic;
    bool isInit = false;

    // Before Init (no channels yet) every play and stop request does nothing.
    void PlayBGM(SoundName soundName, float pitch);
    void PlayEffect(SoundName soundName, float volumeScale);
    // Callers write PlayEffect(name, 1): without these, 1 would fit the loop form as well.
    void PlayEffect(SoundName soundName, int volumeScale) {
        PlayEffect(soundName, static_cast<float>(volumeScale));
    }
    void PlayEffect(SoundName soundName, double volumeScale) {
        PlayEffect(soundName, static_cast<float>(volumeScale));
    }
    void PlayEffect(SoundName soundName, bool loop);
    // A name that is not a member plays nothing.
    void PlayEffect(std::string_view soundName);
    void StopEffectLoop();
    void StopEffect();
    void StopBGM();
    void Mute(bool IsMute);

    // The channels' own volumes (0–1). Set before Init, they are kept for the channels Init makes.
    float musicVolume() const;
    float effectVolume() const;
    void setMusicVolume(float v);
    void setEffectVolume(float v);
    bool muted() const { return mute_; }

    static void describe(engine::FieldList<SoundChannels>& f);
    void onDestroy() override;

protected:
    // Init's common part: the listener and two fresh sources on this node, music looping.
    void createChannels(engine::audio::AudioListener* listener);
    float effectStartVolume_ = 0.7f;

private:
    std::shared_ptr<const engine::audio::AudioClip> clipFor(SoundName soundName, std::string_view folder);
    void glidePitch(engine::audio::AudioSource& music, float pitch);

    // A copied service starts without its original's glide.
    struct TweenId {
        uint64_t id = 0;
        TweenId() = default;
        TweenId(const TweenId&) {}
        TweenId& operator=(const TweenId&) { return *this; }
    } pitchTween_;
    std::optional<float> musicVolume_, effectVolume_;
    bool mute_ = false;
};

} // namespace tovrel
