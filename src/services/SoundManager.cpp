/*
 * Finds or adds the sound service on the scene's "Main Camera", starts its channels once, and
 * carries its two volumes to and from the settings store. Init has to come before the first sound,
 * since the shared channels ignore play requests until createChannels has run. Volumes may be
 * loaded earlier, because the base class keeps them for the channels to come.
 */
#include "services/SoundManager.h"

#include "engine/core/Node.h"
#include "engine/io/Settings.h"
#include "services/SceneService.h"

namespace tovrel {

SoundManager* SoundManager::Instance(engine::Scene& scene) {
    return serviceOn<SoundManager>(scene, "Main Camera");
}

SoundManager* SoundManager::Instance(engine::Scene& scene, engine::CompRef<SoundManager>& kept) {
    if (SoundManager* live = kept.get()) return live;
    kept = Instance(scene);
    return kept.get();
}

void SoundManager::Init() {
    if (isInit) return;
    isInit = true;
    engine::Node* camera = scene().find("Main Camera");
    if (!camera) camera = scene().findPath("Main Camera");
    createChannels(camera ? camera->getComponent<engine::audio::AudioListener>() : nullptr);
    // The music goes to whichever service Instance yields for the camera, which need not be this
    // object.
    if (SoundManager* live = Instance(scene())) live->PlayBGM(SoundName::cirmusic, 1);
}

bool SoundManager::saveVolumes() {
    auto* settings = scene().service<engine::Settings>();
    if (!settings) return false;
    settings->setFloat("bgm", musicVolume());
    settings->setFloat("effect", effectVolume());
    return settings->save();
}

void SoundManager::loadVolumes() {
    auto* settings = scene().service<engine::Settings>();
    if (!settings) return;
    // Absent volumes mean a first launch (or a settings file lost): full volume, never silence for good.
    auto volume = [&](const char* key) {
        if (!settings->hasKey(key)) return 1.0f;
        return settings->getFloat(key, static_cast<float>(settings->getInt(key, 1)));
    };
    setMusicVolume(volume("bgm"));
    setEffectVolume(volume("effect"));
}

} // namespace tovrel
