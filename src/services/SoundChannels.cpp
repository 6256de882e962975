/*
 * Plays music and effects through two audio sources on this node, one for each. Clips are looked
 * up by sound name and cached, and pitch changes of the music glide through the Tweens service.
 * Volumes and mute may be set before createChannels() has made the sources; they are stored and
 * applied there. Until then the play and stop calls find no source and make no sound.
 */
#include "services/SoundChannels.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tovrel {

using engine::audio::AudioSource;

// The cache is keyed by sound name alone, so the folder counts only the first time a name is
// looked up. A name without text or a missing audio world returns null without being cached, and
// the next call tries again.
std::shared_ptr<const engine::audio::AudioClip> SoundChannels::clipFor(SoundName soundName,
                                                                       std::string_view folder) {
    if (auto it = m_ACDic.find(soundName); it != m_ACDic.end()) return it->second;
    std::string_view name = soundNameText(soundName);
    if (name.empty()) return nullptr;
    auto* world = scene().service<engine::audio::AudioWorld>();
    if (!world) return nullptr;
    // A missing file is remembered as no clip and plays silence from then on.
    auto clip = world->clip(std::string(folder) + std::string(name));
    m_ACDic.emplace(soundName, clip);
    return clip;
}

// Moves the pitch from its present value to the new one over 1 second, or at once when there is no
// tween service. The previous glide is killed first, otherwise both would write the pitch. The
// tween holds a CompRef rather than the reference, so it can check that the source still exists.
void SoundChannels::glidePitch(AudioSource& music, float pitch) {
    auto* tweens = scene().service<engine::anim::Tweens>();
    if (!tweens) return music.setPitch(pitch);
    if (pitchTween_.id) tweens->kill(pitchTween_.id);
    engine::CompRef<AudioSource> target(&music);
    pitchTween_.id = tweens->start(music.pitch(), pitch, 1.0f, [target](float v) {
        if (AudioSource* s = target.get()) s->setPitch(v);
    });
}

// The glide starts before the check for the same music, so asking for the running track again with
// another pitch still changes it.
void SoundChannels::PlayBGM(SoundName soundName, float pitch) {
    auto clip = clipFor(soundName, "ME/");
    AudioSource* music = m_ASBGM.get();
    if (!music) return;
    glidePitch(*music, pitch);
    // The same music goes on where it is; only its pitch changes.
    if (music->isPlaying() && music->clip() == clip.get()) return;
    music->setClip(std::move(clip));
    music->play();
}

// Plays as a one-shot, without touching the source's main clip or its loop flag.
void SoundChannels::PlayEffect(SoundName soundName, float volumeScale) {
    auto clip = clipFor(soundName, "SE/");
    if (AudioSource* fx = m_ASEffect.get()) fx->playOneShot(std::move(clip), volumeScale);
}

// Takes over the source's main clip, so a new call replaces the one before it.
void SoundChannels::PlayEffect(SoundName soundName, bool loop) {
    auto clip = clipFor(soundName, "SE/");
    AudioSource* fx = m_ASEffect.get();
    if (!fx) return;
    fx->setLoop(loop);
    fx->setClip(std::move(clip));
    fx->play();
}

void SoundChannels::PlayEffect(std::string_view soundName) {
    // Text that matches no sound plays nothing. The float literal selects the volume overload; a
    // bool would select the looping one.
    if (auto member = soundNameFromText(soundName)) PlayEffect(*member, 1.0f);
}

void SoundChannels::StopEffectLoop() {
    // Only the loop flag is cleared; the clip stays set and is not stopped here.
    if (AudioSource* fx = m_ASEffect.get()) fx->setLoop(false);
}

void SoundChannels::StopEffect() {
    // Dropping the main clip cuts it and leaves the one-shots ringing (stop() would cut those too).
    if (AudioSource* fx = m_ASEffect.get()) fx->setClip(nullptr);
}

void SoundChannels::StopBGM() {
    if (AudioSource* music = m_ASBGM.get()) music->stop();
}

// The flag is kept even without sources, so that createChannels() can apply it later.
void SoundChannels::Mute(bool IsMute) {
    mute_ = IsMute;
    for (AudioSource* s : {m_ASBGM.get(), m_ASEffect.get()})
        if (s) s->setMute(IsMute);
}

// The live source is the authority once it exists. Before that the stored volume counts, and 1
// when none was set.
float SoundChannels::musicVolume() const {
    if (const AudioSource* s = m_ASBGM.get()) return s->volume();
    return musicVolume_.value_or(1.0f);
}

float SoundChannels::effectVolume() const {
    if (const AudioSource* s = m_ASEffect.get()) return s->volume();
    return effectVolume_.value_or(effectStartVolume_);
}

// Stored only while there is no source: 0.4 set early waits in musicVolume_ until createChannels()
// passes it on. Later changes go straight to the source and leave the stored value as it was.
void SoundChannels::setMusicVolume(float v) {
    if (AudioSource* s = m_ASBGM.get())
        s->setVolume(v);
    else
        musicVolume_ = v;
}

void SoundChannels::setEffectVolume(float v) {
    if (AudioSource* s = m_ASEffect.get())
        s->setVolume(v);
    else
        effectVolume_ = v;
}

// Adds both sources, gives them their defaults and then applies what was set earlier. m_ASBGM and
// m_ASEffect must be assigned before the setters and Mute() are called, since those reach the
// sources through them and would otherwise only store the values again.
void SoundChannels::createChannels(engine::audio::AudioListener* listener) {
    m_AudioListener = listener;
    auto& music = node().addComponent<AudioSource>();
    auto& fx = node().addComponent<AudioSource>();
    music.setLoop(true);
    music.setPlayOnAwake(false);
    fx.setPlayOnAwake(false);
    fx.setVolume(effectStartVolume_);
    m_ASBGM = &music;
    m_ASEffect = &fx;
    if (musicVolume_) setMusicVolume(*musicVolume_);
    // Overrides effectStartVolume_, set above, only when a volume was chosen beforehand.
    if (effectVolume_) setEffectVolume(*effectVolume_);
    Mute(mute_);
}

void SoundChannels::describe(engine::FieldList<SoundChannels>& f) {
    using J = nlohmann::ordered_json;
    f.ref(&SoundChannels::m_AudioListener).ref(&SoundChannels::m_ASBGM).ref(&SoundChannels::m_ASEffect);
    f.field("isInit", &SoundChannels::isInit, engine::kDumped);
    f.write("music", [](const SoundChannels& s, J& out) {
        const AudioSource* music = s.m_ASBGM.get();
        // Written as null when there is no source or it has no clip.
        out = music && music->clip() ? J(music->clip()->name()) : nullptr;
    });
    f.write("musicPlaying", [](const SoundChannels& s, J& out) {
        const AudioSource* music = s.m_ASBGM.get();
        out = music && music->isPlaying();
    });
    f.write("pitch", [](const SoundChannels& s, J& out) {
        const AudioSource* music = s.m_ASBGM.get();
        out = music ? music->pitch() : 1.0f;
    });
    f.write("musicVolume", [](const SoundChannels& s, J& out) { out = s.musicVolume(); });
    f.write("effectVolume", [](const SoundChannels& s, J& out) { out = s.effectVolume(); });
    f.write("effectsPlaying", [](const SoundChannels& s, J& out) {
        const AudioSource* fx = s.m_ASEffect.get();
        out = fx ? fx->oneShotsPlaying() : 0;
    });
    f.field("mute", &SoundChannels::mute_, engine::kDumped);
}

// The glide runs in the scene's Tweens service, not in this component, so it has to be ended here.
// An id of zero means none was ever started.
void SoundChannels::onDestroy() {
    if (auto* tweens = scene().service<engine::anim::Tweens>(); tweens && pitchTween_.id)
        tweens->kill(pitchTween_.id);
}

} // namespace tovrel
