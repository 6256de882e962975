/*
 * Keeps the lists of sources and listeners that registered themselves, and each frame advances the
 * sources, then sets the overall gain from the first active listener. The lists hold plain
 * pointers, so components remove themselves when destroyed, and the world clears their back
 * pointers if it goes first.
 */
#include "engine/audio/AudioWorld.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"

#include <AL/al.h>
#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::audio {
namespace {
// Keeps the order of the rest, which decides which listener counts as first.
template <class T> void eraseOne(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
} // namespace

AudioWorld::AudioWorld(Scene& scene, bool openDevice) : scene_(scene) {
    if (openDevice) {
        device_ = Device::open();
        if (!device_) spdlog::info("no audio device opened; the game runs silent");
    }
    // Components find the world through this entry when they attach.
    scene.setService<AudioWorld>(this);
}

AudioWorld::~AudioWorld() {
    // The scene may be gone already: only the components are told. The device closes once the
    // last source and clip holding it are gone.
    for (AudioSource* s : sources_)
        s->world_ = nullptr;
    for (AudioListener* l : listeners_)
        l->world_ = nullptr;
}

std::shared_ptr<const AudioClip> AudioWorld::clip(std::string_view path) {
    // Built on the first request, so Resources may be registered after the world, but must be
    // there by then: the cache keeps the pointer it gets here.
    if (!cache_) cache_.emplace(scene_.service<Resources>(), device_);
    return cache_->get(path);
}

void AudioWorld::add(AudioSource& s) {
    sources_.push_back(&s);
}
void AudioWorld::remove(AudioSource& s) {
    eraseOne(sources_, &s);
}
void AudioWorld::add(AudioListener& l) {
    listeners_.push_back(&l);
}
void AudioWorld::remove(AudioListener& l) {
    eraseOne(listeners_, &l);
}

void AudioWorld::frameUpdate(Scene& scene) {
    advance(scene.time().deltaTime);
}

void AudioWorld::advance(float dt) {
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->advance(dt);
    float gain = 1.0f;
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) {
            // Disabled listeners stay in the list and are skipped; with none active the gain is 1.
            gain = std::clamp(l->volume, 0.0f, 1.0f);
            break;
        }
    // OpenAL is told only of changes. gain_ starts at 1, which is also OpenAL's default listener
    // gain.
    if (device_ && gain != gain_) alListenerf(AL_GAIN, gain);
    gain_ = gain;
}

} // namespace engine::audio
