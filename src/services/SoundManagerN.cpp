/*
 * Starts a second set of sound channels from its own node, leaving the opening music to the main
 * service.
 */
#include "services/SoundManagerN.h"

#include "engine/core/Node.h"
#include "services/SoundManager.h"

namespace tovrel {

void SoundManagerN::Init() {
    if (isInit) return;
    isInit = true;
    createChannels(node().getComponent<engine::audio::AudioListener>());
    if (SoundManager* main = SoundManager::Instance(scene())) main->PlayBGM(SoundName::cirmusic, 1);
}

void SoundManagerN::PlayEffect(std::string_view soundName) {
    auto member = soundNameFromText(soundName);
    // Both lists share their first 47 values, so 开始 (46) plays and 目标 (47) is dropped.
    if (member && static_cast<int>(*member) < kSoundNameNCount) SoundChannels::PlayEffect(*member, 1.0f);
}

} // namespace tovrel
