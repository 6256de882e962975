// A sound source on a node: one main clip (play, stop, loop) and any number of overlapping
// one-shots, all under the source's volume, pitch and mute. Sources are not positional.
// Without a device nothing is heard but the state runs as if it were.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine::audio {

class AudioWorld;

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static constexpr int kMaxOneShots = 16; // per source; the oldest gives way

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    // "clip": "SE/click", "volume", "pitch", "loop", "mute", "playOnAwake"
    static void describe(FieldList<AudioSource>& f);
    void onEnable() override;
    void onDisable() override;

    // Null is allowed and plays silence.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const AudioClip* clip() const { return clip_.get(); }
    // Loads through the scene's clip cache.
    void setClipPath(std::string_view path);

    void play();
    void stop();
    // The main clip only; one-shots do not count.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    int oneShotsPlaying() const;
    // What each playing one-shot is heard at: volume × its scale, 0 when muted.
    std::vector<float> oneShotVolumes() const;

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool mute() const { return mute_; }
    void setMute(bool on);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Advances the silent clock and lets finished one-shots go; the audio world calls it each frame.
    void advance(float dt);

private:
    friend class AudioWorld;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float scale = 1;
        float left = 0;  // seconds, when silent
        unsigned al = 0; // OpenAL source, with a device
    };
    void attachWorld();
    void applyGain();
    void applyPitch();
    void release(Voice& v);
    void stopOneShots();
    unsigned mainSource();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    // Runtime: not copied.
    AudioWorld* world_ = nullptr;
    std::shared_ptr<Device> device_;
    unsigned al_ = 0;
    bool playing_ = false; // the silent clock's view
    float position_ = 0;
    std::vector<Voice> voices_;
};

} // namespace engine::audio
