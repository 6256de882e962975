// The sound service, silent: channels, the music's pitch glide, overlapping effects, the clip cache
// shared by both channels, mute and the saved volumes.
#include "SoundFixture.h"

#include "engine/core/Bindings.h"
#include "engine/core/ComponentRegistry.h"
#include "services/Install.h"
#include "services/SoundManagerN.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace sound_test;
using engine::audio::AudioSource;
using tovrel::SoundManager;
using tovrel::SoundName;

namespace {

// Each test gets a fresh scene, clip folder and settings file. The clips are written before any
// test body runs, so they are there when Init asks for the first music.
struct Sound : ::testing::Test, SoundScene {
    void SetUp() override {
        tone("ME/cirmusic", 2.0f, 440);
        tone("ME/jiesuan", 1.5f, 330);
        tone("SE/click", 0.3f, 880);
        tone("SE/hebing", 0.4f, 660);
        tone("SE/daojishi", 0.5f, 550);
        // jiazai and 探索 exist in both folders with different lengths, so a clip's length or
        // identity tells which folder it came from.
        tone("SE/jiazai", 0.5f, 600);
        tone("ME/jiazai", 3.0f, 300);
        tone("SE/探索", 0.5f, 500);
        tone("ME/探索", 2.5f, 250);
        tone("SE/铃铃铛铛", 0.5f, 1000);
    }
    // The channels exist only after Init; calling this or effect() earlier would dereference an
    // empty handle.
    AudioSource& music() { return *sound().m_ASBGM; }
    AudioSource& effect() { return *sound().m_ASEffect; }
    // Safe to repeat within a test, since a second Init changes nothing.
    SoundManager& started() {
        sound().Init();
        return sound();
    }
};

TEST_F(Sound, InstanceLivesOnTheCameraAndInitRunsOnce) {
    engine::Scene bare;
    EXPECT_EQ(SoundManager::Instance(bare), nullptr) << "no camera, no service";

    SoundManager* s = SoundManager::Instance(*scene);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(&s->node(), scene->find("Main Camera"));
    EXPECT_EQ(SoundManager::Instance(*scene), s);
    EXPECT_FALSE(s->isInit);
    // Instance adds the service to the camera but no channels. They are made by Init, so a caller
    // may fetch the service early without starting any music.
    EXPECT_TRUE(s->node().getComponents<AudioSource>().empty()) << "the accessor does not initialise";

    // Added before Init, which must adopt the camera's existing listener.
    auto& listener = scene->find("Main Camera")->addComponent<engine::audio::AudioListener>();
    s->Init();
    EXPECT_EQ(s->m_AudioListener.get(), &listener);
    EXPECT_EQ(s->node().getComponents<AudioSource>().size(), 2u);
    EXPECT_TRUE(music().loop());
    EXPECT_FALSE(effect().loop());
    EXPECT_FALSE(music().playOnAwake() || effect().playOnAwake());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    EXPECT_FLOAT_EQ(effect().volume(), 0.7f);
    ASSERT_TRUE(music().isPlaying()) << "Init starts the main-screen music";
    EXPECT_EQ(music().clip()->name(), "cirmusic");

    // Lets the music move away from zero, so that a restart by the second Init would show in its
    // time.
    seconds(0.5f);
    s->Init();
    EXPECT_EQ(s->node().getComponents<AudioSource>().size(), 2u);
    EXPECT_NEAR(music().time(), 0.5f, 0.05f) << "a second Init changes nothing";
}

TEST_F(Sound, AKeptHandleFollowsTheServiceToANewCamera) {
    engine::CompRef<SoundManager> kept;
    SoundManager* first = SoundManager::Instance(*scene, kept);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, SoundManager::Instance(*scene));
    // The kept handle is filled by the first call and gives the same service afterwards.
    EXPECT_EQ(SoundManager::Instance(*scene, kept), first);

    // A scene change: the camera goes, with its service, and another takes its place.
    scene->destroy(*scene->find("Main Camera"));
    // Once the camera is gone the kept handle must count as empty. The next call then looks for a
    // camera again instead of returning the destroyed service.
    scene->flushDestroyed();
    EXPECT_EQ(SoundManager::Instance(*scene, kept), nullptr) << "no camera, no service";
    engine::Node& camera = scene->createNode("Main Camera");
    SoundManager* second = SoundManager::Instance(*scene, kept);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->node(), &camera);
}

TEST_F(Sound, RequestsBeforeInitPlayNothing) {
    SoundManager& s = sound();
    s.PlayBGM(SoundName::cirmusic, 1);
    s.PlayEffect(SoundName::click, 1);
    // The type of the second argument picks the behaviour: true loops the clip on the channel
    // itself, while a number plays a one-shot at that share of the channel's volume.
    s.PlayEffect(SoundName::click, true);
    s.PlayEffect("click");
    s.StopEffectLoop();
    s.StopEffect();
    s.StopBGM();
    s.Mute(true);
    // None of the requests may create a channel on its own, otherwise a later Init would not start
    // from an empty node.
    EXPECT_TRUE(s.node().getComponents<AudioSource>().empty());
}

TEST_F(Sound, TheSameMusicIsRetunedNotRestarted) {
    started();
    seconds(0.5f);
    float before = music().time();
    sound().PlayBGM(SoundName::cirmusic, 1.5f);
    EXPECT_FLOAT_EQ(music().pitch(), 1.0f) << "the glide starts where the pitch is";
    seconds(0.5f);
    // With the pitch rising from 1 to about 1.25, half a second moves the clip on by more than 0.5
    // s. It stands near 1.06 s of 2 s, so the loop has not wrapped and the comparison holds.
    EXPECT_GT(music().time(), before + 0.5f) << "still playing on, faster";
    EXPECT_GT(music().pitch(), 1.1f);
    EXPECT_LT(music().pitch(), 1.4f);
    // Makes 1.1 s since the request, just past the end of the one-second glide.
    seconds(0.6f);
    EXPECT_FLOAT_EQ(music().pitch(), 1.5f) << "over one second";

    // A new glide replaces the running one from wherever it has got to.
    sound().PlayBGM(SoundName::cirmusic, 0.5f);
    seconds(0.5f);
    float mid = music().pitch();
    sound().PlayBGM(SoundName::cirmusic, 1.0f);
    // The new glide starts from the pitch reached so far, with no jump. The old one must stop, or
    // both would go on writing the pitch.
    EXPECT_FLOAT_EQ(music().pitch(), mid);
    seconds(1.1f);
    EXPECT_FLOAT_EQ(music().pitch(), 1.0f);
}

TEST_F(Sound, AnotherMusicSwitchesAtOnce) {
    started();
    // Moves the first music off its start, so the zero time after the switch can only belong to
    // the new clip.
    seconds(0.7f);
    sound().PlayBGM(SoundName::jiesuan, 1);
    EXPECT_EQ(music().clip()->name(), "jiesuan");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().time(), 0.0f) << "from its beginning, no cross-fade";
    seconds(2.0f);
    EXPECT_TRUE(music().isPlaying()) << "music loops past its 1.5 s";
    sound().StopBGM();
    EXPECT_FALSE(music().isPlaying());
    // The clip is still the same as the last one, so the same-music case must also look at whether
    // it is sounding; retuning alone would leave silence.
    sound().PlayBGM(SoundName::jiesuan, 1);
    EXPECT_TRUE(music().isPlaying()) << "a stopped music starts again";
}

TEST_F(Sound, EffectsOfOneFrameAreAllHeard) {
    started();
    sound().PlayEffect(SoundName::click, true); // a main effect clip, looping
    sound().PlayEffect(SoundName::hebing, 1);
    sound().PlayEffect(SoundName::hebing, 1);
    sound().PlayEffect(SoundName::daojishi, 0.5);
    EXPECT_EQ(effect().oneShotsPlaying(), 3);
    // Each one-shot carries the channel's volume times its own: 0.7 × 1 twice, then 0.7 × 0.5 =
    // 0.35. The looping click is not among them.
    EXPECT_EQ(effect().oneShotVolumes(), (std::vector<float>{0.7f, 0.7f, 0.35f}));
    EXPECT_TRUE(effect().isPlaying()) << "one-shots leave the main clip alone";
    EXPECT_EQ(effect().clip()->name(), "click");
    EXPECT_TRUE(music().isPlaying());
    // At 0.45 s both hebing shots of 0.4 s are over and daojishi, 0.5 s long, is still sounding.
    seconds(0.45f);
    EXPECT_EQ(effect().oneShotsPlaying(), 1) << "each ends on its own";
}

TEST_F(Sound, StopLoopLetsTheEffectEndStopCutsIt) {
    struct Case {
        const char* what;
        void (SoundManager::*stop)();
        bool soundingAfterStop;
    } cases[] = {{"StopEffectLoop", &SoundManager::StopEffectLoop, true},
                 {"StopEffect", &SoundManager::StopEffect, false}};
    // The second round runs on the same service, so it also shows that a looping request turns the
    // loop back on after StopEffectLoop turned it off.
    for (const Case& c : cases) {
        started();
        sound().PlayEffect(SoundName::daojishi, true);
        sound().PlayEffect(SoundName::hebing, 1);
        seconds(0.7f);
        EXPECT_TRUE(effect().isPlaying()) << c.what << ": a looping effect goes past its 0.5 s";
        seconds(0.1f); // 0.8 s: 0.3 s into its second round
        (sound().*c.stop)();
        EXPECT_EQ(effect().isPlaying(), c.soundingAfterStop) << c.what;
        // Now at 0.95 s, just before the second round ends at 1.0 s; the next 0.1 s crosses that
        // end.
        seconds(0.15f);
        EXPECT_EQ(effect().isPlaying(), c.soundingAfterStop) << c.what;
        seconds(0.1f);
        EXPECT_FALSE(effect().isPlaying()) << c.what << ": over at the end of the round";
        sound().PlayEffect(SoundName::hebing, 1);
        sound().StopEffect();
        // The count is 1 because the hebing started at the top of the round lasted only 0.4 s and
        // ended long ago.
        EXPECT_EQ(effect().oneShotsPlaying(), 1) << c.what << ": stopping leaves one-shots ringing";
    }
}

TEST_F(Sound, AMemberKeepsTheClipOfItsFirstFolder) {
    started();
    // jiazai: first an effect, then music; 探索: first music, then an effect.
    sound().PlayEffect(SoundName::jiazai, 1);
    // The cache is keyed by the member alone, not by folder. The effect request came first, so the
    // music channel gets the 0.5 s clip from SE and not the 3 s one from ME.
    sound().PlayBGM(SoundName::jiazai, 1);
    EXPECT_EQ(music().clip(), world->clip("SE/jiazai").get());
    EXPECT_FLOAT_EQ(music().clip()->length(), 0.5f);

    sound().PlayBGM(SoundName::探索, 1);
    sound().PlayEffect(SoundName::探索, 1);
    EXPECT_EQ(sound().m_ACDic.at(SoundName::探索).get(), world->clip("ME/探索").get());
    // No frame has run since the two requests, so both one-shots still count, whatever their
    // length.
    EXPECT_EQ(effect().oneShotsPlaying(), 2);
}

TEST_F(Sound, MissingClipsAndUnknownNamesPlaySilence) {
    started();
    sound().PlayEffect("no such sound");
    sound().PlayEffect("Click"); // names are case-sensitive
    EXPECT_EQ(effect().oneShotsPlaying(), 0);
    sound().PlayEffect("铃铃铛铛");
    EXPECT_EQ(effect().oneShotsPlaying(), 1);

    sound().PlayBGM(SoundName::夜晚, 1); // no file
    // The main-screen music was playing until now: asking for music without a clip stops the old
    // one rather than letting it run on.
    EXPECT_FALSE(music().isPlaying());
    // Checked first, so that a missing entry ends the test here instead of making at() throw. The
    // entry must exist and hold null.
    ASSERT_TRUE(sound().m_ACDic.count(SoundName::夜晚));
    EXPECT_EQ(sound().m_ACDic.at(SoundName::夜晚), nullptr) << "remembered as no clip";
    // The file appears only after the failed lookup, which shows that the null entry is used as it
    // stands and the disk is not asked twice.
    tone("ME/夜晚", 1, 440);
    sound().PlayBGM(SoundName::夜晚, 1);
    EXPECT_FALSE(music().isPlaying()) << "not looked for again";
    // A value outside the enumeration must be ignored. The one shot still counted is the one from
    // the earlier call.
    sound().PlayEffect(static_cast<SoundName>(500), 1);
    EXPECT_EQ(effect().oneShotsPlaying(), 1);
}

TEST_F(Sound, MuteSilencesBothChannelsAndKeepsTheVolumes) {
    started();
    sound().setMusicVolume(0.8f);
    sound().setEffectVolume(0.48f);
    // Started before muting, so the test covers sounds that are already ringing as well as later
    // ones.
    sound().PlayEffect(SoundName::click, 1);
    sound().Mute(true);
    EXPECT_TRUE(music().mute() && effect().mute());
    // Muting turns the running one-shot down to 0 without ending it, which is why it comes back at
    // 0.48 below.
    EXPECT_EQ(effect().oneShotVolumes(), (std::vector<float>{0.0f}));
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sound().effectVolume(), 0.48f);
    // Saved while muted on purpose: the file must get the chosen 0.8 and 0.48. Zeros here would
    // make the next launch silent.
    ASSERT_TRUE(sound().saveVolumes());
    EXPECT_FLOAT_EQ(settings.getFloat("bgm"), 0.8f);
    EXPECT_FLOAT_EQ(settings.getFloat("effect"), 0.48f);
    sound().Mute(false);
    EXPECT_EQ(effect().oneShotVolumes(), (std::vector<float>{0.48f}));
}

TEST_F(Sound, VolumesGoThroughTheSettingsFile) {
    // Read before Init (the record may load first): kept for the channels Init makes.
    settings.setFloat("bgm", 0.3f);
    // There are no channels yet, so the service itself must hold the volumes until Init applies
    // them.
    sound().loadVolumes();
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound().effectVolume(), 1.0f) << "an absent volume is a first launch's: full";
    started();
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    // Tells loaded from default: without a load Init gives the effect channel 0.7, not 1.
    EXPECT_FLOAT_EQ(effect().volume(), 1.0f);

    sound().setMusicVolume(0.65f);
    sound().setEffectVolume(0.39f);
    ASSERT_TRUE(sound().saveVolumes());
    // A separate store reads the file back, so values that were only kept in memory would not
    // pass.
    engine::Settings reread(dir.path / "settings.json");
    reread.load();
    EXPECT_FLOAT_EQ(reread.getFloat("bgm"), 0.65f);
    EXPECT_FLOAT_EQ(reread.getFloat("effect"), 0.39f);

    // This scene has a camera but no settings service, so saving must report failure rather than
    // reach for a store.
    engine::Scene noStore;
    noStore.createNode("Main Camera");
    EXPECT_FALSE(SoundManager::Instance(noStore)->saveVolumes());
}

TEST_F(Sound, MissingOrUnreadableSettingsNeverLeaveTheGameSilent) {
    // (settings file, music volume, effect volume); nullptr: no file at all
    const std::tuple<const char*, float, float> cases[] = {
        {nullptr, 1.0f, 1.0f},
        {"{}", 1.0f, 1.0f},
        {"not json at all", 1.0f, 1.0f},
        {R"({"bgm":0,"effect":1})", 0.0f, 1.0f},
        {R"({"bgm":0.25})", 0.25f, 1.0f},
    };
    for (auto [text, bgm, effect] : cases) {
        std::filesystem::path file = dir.path / "settings.json";
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before load reads it.
        if (text) std::ofstream(file) << text;
        // Assigns into the same object, whose address the scene already holds as its settings
        // service, so the service sees the new contents.
        settings = engine::Settings(file);
        settings.load();
        // A stored 0 must stay 0, since the player may have chosen it; only an absent or
        // unreadable value becomes full volume.
        sound().loadVolumes();
        std::string what = text ? text : "no file";
        EXPECT_FLOAT_EQ(sound().musicVolume(), bgm) << what;
        EXPECT_FLOAT_EQ(sound().effectVolume(), effect) << what;
    }
}

TEST_F(Sound, TheSecondServiceStartsTheMainMusic) {
    started();
    // Silences the main music first, so that hearing it again can only be the work of the other
    // service's Init.
    sound().StopBGM();
    engine::Node& other = scene->createNode("other");
    auto& ownListener = other.addComponent<engine::audio::AudioListener>();
    auto& n = other.addComponent<tovrel::SoundManagerN>();
    n.Init();
    EXPECT_EQ(n.m_AudioListener.get(), &ownListener);
    EXPECT_FLOAT_EQ(n.m_ASEffect->volume(), 0.5f);
    EXPECT_FALSE(n.m_ASBGM->isPlaying());
    EXPECT_TRUE(music().isPlaying()) << "cirmusic starts on the main service";
    n.PlayEffect("购买"); // beyond its shorter list
    EXPECT_EQ(n.m_ASEffect->oneShotsPlaying(), 0);
    n.PlayEffect("click");
    n.PlayEffect(tovrel::SoundNameN::hebing, 1);
    EXPECT_EQ(n.m_ASEffect->oneShotsPlaying(), 2);
}

TEST_F(Sound, SceneDataReachesTheServiceByName) {
    engine::ComponentRegistry registry;
    engine::Bindings bindings;
    std::vector<std::unique_ptr<engine::System>> systems;
    std::vector<std::function<void(nlohmann::ordered_json&)>> hooks;
    engine::EngineSetup setup{*scene, registry, bindings, systems, hooks, true};
    tovrel::installServices(setup);
    engine::NodeRef camera = scene->find("Main Camera");
    // Takes the road scene data takes: the operation is found by its full name, and the result
    // tells whether the call was carried out.
    auto call = [&](const char* op, nlohmann::json arg = nullptr) {
        return bindings.invoke({camera, std::string("SoundManager.") + op, arg});
    };
    EXPECT_TRUE(call("PlayEffect", "click")) << "before Init: nothing, and no error";
    EXPECT_TRUE(call("Init"));
    EXPECT_TRUE(call("PlayEffect", "click"));
    // A plain string plays a one-shot, while an object with loop set uses the channel's own clip.
    // That is why one one-shot and the clip daojishi are expected below.
    EXPECT_TRUE(call("PlayEffect", {{"name", "daojishi"}, {"loop", true}}));
    EXPECT_TRUE(call("PlayBGM", {{"name", "jiesuan"}, {"pitch", 1}}));
    EXPECT_EQ(effect().oneShotsPlaying(), 1);
    EXPECT_EQ(effect().clip()->name(), "daojishi");
    EXPECT_EQ(music().clip()->name(), "jiesuan");
    EXPECT_TRUE(call("Mute", true));
    EXPECT_TRUE(music().mute());
}

TEST(SoundNames, EveryMemberHasItsNameAndItsClip) {
    // Per member: M music, E effect, B both, - played by nothing.
    const std::string channel = "MMMME-EEEEEEEBEEE-----------EEEEEE-EEEEEEEEEEEEMMMMMMMM-M-EEEEEEEEEEE";
    // Position i in the string describes the member with value i, so adding a member means adding
    // its letter at the same place. This check stops the test before a length mismatch could read
    // past the end.
    ASSERT_EQ(channel.size(), static_cast<size_t>(tovrel::kSoundNameCount));
    std::set<std::string> seen;
    for (int i = 0; i < tovrel::kSoundNameCount; ++i) {
        auto member = static_cast<SoundName>(i);
        std::string name(tovrel::soundNameText(member));
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_TRUE(seen.insert(name).second) << name;
        // Text and member must convert both ways, because scene data names sounds by text.
        EXPECT_EQ(tovrel::soundNameFromText(name), member);
        // The second service's shorter list must be a prefix of the main one, in the same order,
        // for the values to convert one to one.
        if (i < tovrel::kSoundNameNCount) {
            EXPECT_EQ(tovrel::toSoundName(static_cast<tovrel::SoundNameN>(i)), member);
        }
        // The build's synthesiser writes a clip for every member a channel plays.
        engine::Resources generated({TOVREL_GEN_ASSET_DIR});
        for (auto [kind, folder] : {std::pair{'M', "ME/"}, {'E', "SE/"}}) {
            // A member marked B passes in both rounds and needs a file in each folder; one marked
            // with a dash passes in neither.
            if (channel[i] == kind || channel[i] == 'B') {
                EXPECT_TRUE(generated.locate(folder + name, {".wav", ".ogg"})) << folder << name;
            }
        }
    }
    // Out of range gives empty text and unknown text gives no value, so callers can tell both from
    // a real member.
    EXPECT_EQ(tovrel::soundNameText(static_cast<SoundName>(-1)), "");
    EXPECT_EQ(tovrel::soundNameFromText("maojiao11"), std::nullopt);
}

} // namespace
