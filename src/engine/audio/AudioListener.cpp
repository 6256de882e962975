/*
 * Registers the listener with the scene's audio world on the first enable that finds one, and
 * unregisters it on destruction unless the world went first.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioWorld.h"
#include "engine/core/Scene.h"

namespace engine::audio {

AudioListener::~AudioListener() {
    if (world_) world_->remove(*this);
}

void AudioListener::describe(FieldList<AudioListener>& f) {
    f.field("volume", &AudioListener::volume, kSceneData);
}

void AudioListener::onEnable() {
    if (world_) return;
    if ((world_ = scene().service<AudioWorld>())) world_->add(*this);
}

} // namespace engine::audio
