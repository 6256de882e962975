/*
 * Plays one main clip and a list of overlapping one-shots, either through OpenAL sources or on a
 * clock of its own when there is no device. The source joins the scene's audio world on enable or
 * when a clip is set by path, and takes the device from it. Setters store a value and push it to
 * the OpenAL sources that exist. The world's per-frame advance moves the silent clock and drops
 * finished one-shots, whose OpenAL sources are deleted by hand.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioWorld.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

unsigned newAlSource() {
    ALuint s = 0;
    alGenSources(1, &s);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE); // flat 2D sound: always at the listener
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

bool alPlaying(unsigned s) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace

AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o), clip_(o.clip_), volume_(o.volume_), pitch_(o.pitch_), loop_(o.loop_),
      mute_(o.mute_), playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    // OpenAL sources go first, while device_ still keeps the context alive and before the clips
    // release the buffers attached to them.
    stopOneShots();
    if (al_) alDeleteSources(1, &al_);
    if (world_) world_->remove(*this);
}

void AudioSource::describe(FieldList<AudioSource>& f) {
    // Through the setters, so a playing voice follows.
    f.read([](AudioSource& s, const nlohmann::json& j, ConfigContext&) {
        if (auto c = j.find("clip"); c != j.end() && c->is_string()) s.setClipPath(c->get<std::string>());
        s.setVolume(json::readFloat(j, "volume", s.volume_));
        s.setPitch(json::readFloat(j, "pitch", s.pitch_));
        s.setLoop(json::readBool(j, "loop", s.loop_));
        s.setMute(json::readBool(j, "mute", s.mute_));
    });
    f.field("playOnAwake", &AudioSource::playOnAwake_, kSceneData);
}

void AudioSource::attachWorld() {
    // Both onEnable and setClipPath come here, so the check keeps a source from registering twice.
    if (world_) return;
    if ((world_ = scene().service<AudioWorld>())) {
        world_->add(*this);
        device_ = world_->device();
    }
}

void AudioSource::onEnable() {
    attachWorld();
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing, for instance when the fields are read once
    // more.
    if (clip == clip_) return;
    // OpenAL will not delete a buffer that is still attached to a source, and the assignment below
    // may drop the last owner of the old clip.
    if (al_) {
        alSourceStop(al_);
        alSourcei(al_, AL_BUFFER, 0);
    }
    playing_ = false;
    position_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::setClipPath(std::string_view path) {
    attachWorld();
    setClip(world_ ? world_->clip(path) : nullptr);
}

unsigned AudioSource::mainSource() {
    if (!device_) return 0;
    // Created on first use, so a source that never plays its main clip takes no OpenAL source.
    // Gain and pitch set earlier are applied here; play() sets the loop flag.
    if (!al_) {
        al_ = newAlSource();
        applyGain();
        applyPitch();
    }
    return al_;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    position_ = 0;
    playing_ = clip_ != nullptr;
    if (unsigned s = mainSource()) {
        // Starts over from the beginning if already playing. The stop must come first, as OpenAL
        // refuses to change the buffer of a playing source.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, clip_ ? static_cast<ALint>(clip_->buffer()) : 0);
        alSourcei(s, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        if (clip_) alSourcePlay(s);
    }
}

// Cuts the main clip and the one-shots alike.
void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
    if (al_) alSourceStop(al_);
    stopOneShots();
}

bool AudioSource::isPlaying() const {
    if (!clip_) return false;
    // OpenAL answers once the main source exists. With a device but no source yet, play() has not
    // run, so the result is false.
    return al_ ? alPlaying(al_) : playing_ && !device_;
}

float AudioSource::time() const {
    if (!al_) return position_;
    ALfloat t = 0;
    alGetSourcef(al_, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled() || !std::isfinite(volumeScale)) return;
    if (static_cast<int>(voices_.size()) >= kMaxOneShots) {
        // The front is the oldest, since new voices go to the back. Erasing a Voice does not
        // delete its OpenAL source, so release comes first.
        release(voices_.front());
        voices_.erase(voices_.begin());
    }
    // The scale has a floor of 0 but no ceiling, so a one-shot may be louder than the source's
    // volume.
    Voice v{std::move(clip), std::max(0.0f, volumeScale), 0, 0};
    v.left = v.clip->length();
    if (device_) {
        v.al = newAlSource();
        alSourcei(v.al, AL_BUFFER, static_cast<ALint>(v.clip->buffer()));
        alSourcef(v.al, AL_GAIN, mute_ ? 0.0f : volume_ * v.scale);
        alSourcef(v.al, AL_PITCH, pitch_);
        alSourcePlay(v.al);
    }
    voices_.push_back(std::move(v));
}

int AudioSource::oneShotsPlaying() const {
    return static_cast<int>(voices_.size());
}

std::vector<float> AudioSource::oneShotVolumes() const {
    std::vector<float> out;
    for (const Voice& v : voices_)
        out.push_back(mute_ ? 0.0f : volume_ * v.scale);
    return out;
}

void AudioSource::release(Voice& v) {
    if (v.al) {
        alSourceStop(v.al);
        alDeleteSources(1, &v.al);
        v.al = 0;
    }
}

void AudioSource::stopOneShots() {
    for (Voice& v : voices_)
        release(v);
    voices_.clear();
}

void AudioSource::advance(float dt) {
    if (!device_ && playing_ && clip_) {
        // Position counts clip seconds, so pitch scales the step. In a 2 s clip at 1.9, a dt of
        // 0.1 at pitch 3 gives 2.2: a loop goes on from 0.2, otherwise playback ends and the
        // position returns to 0.
        position_ += dt * pitch_;
        if (position_ >= clip_->length()) {
            if (loop_ && clip_->length() > 0)
                position_ = std::fmod(position_, clip_->length());
            else
                playing_ = false, position_ = 0;
        }
    }
    // With a device OpenAL says when a one-shot is over; without one, the clock does.
    size_t kept = 0;
    // Compacts in place and keeps the order, so the oldest voice stays in front. With A, B, C and
    // B over, B is released, C moves to slot 1 and the resize to 2 cuts the moved-from tail.
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        bool over = v.al ? !alPlaying(v.al) : (v.left -= dt * pitch_) <= 0;
        if (over)
            release(v);
        else if (kept++ != i)
            voices_[kept - 1] = std::move(v);
    }
    voices_.resize(kept);
}

void AudioSource::setVolume(float v) {
    // NaN and infinity keep the old volume; 1.5 becomes 1.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : volume_;
    applyGain();
}

void AudioSource::setPitch(float p) {
    // OpenAL plays forwards only; pitch 0 would never end.
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.01f, 3.0f) : pitch_;
    applyPitch();
}

void AudioSource::setLoop(bool on) {
    loop_ = on;
    // Affects the main clip only; one-shots play once.
    if (al_) alSourcei(al_, AL_LOOPING, on ? AL_TRUE : AL_FALSE);
}

void AudioSource::setMute(bool on) {
    // volume_ is left alone, so unmuting brings back the former level.
    mute_ = on;
    applyGain();
}

void AudioSource::applyGain() {
    if (al_) alSourcef(al_, AL_GAIN, mute_ ? 0.0f : volume_);
    // A one-shot multiplies its own scale in: volume 0.5 with scale 0.8 is heard at 0.4.
    for (Voice& v : voices_)
        if (v.al) alSourcef(v.al, AL_GAIN, mute_ ? 0.0f : volume_ * v.scale);
}

void AudioSource::applyPitch() {
    if (al_) alSourcef(al_, AL_PITCH, pitch_);
    for (Voice& v : voices_)
        if (v.al) alSourcef(v.al, AL_PITCH, pitch_);
}

} // namespace engine::audio
