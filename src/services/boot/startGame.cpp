/*
 * Runs the title as a small state machine: 场景 is 1 on the title and 2 once the game has been
 * started, and 开始 asks the next fixed step to restart the timer in pretime. start enters state 1,
 * startGames moves to state 2 and shows the loading picture, and fixedUpdate acts when kLoading
 * seconds have passed. A second timer, isClose with closeTime, puts the title away through 收起标题.
 * Scene nodes and services are checked before use, so a missing one only loses its own effect.
 */
#include "services/boot/startGame.h"

#include "core/GameMain.h"
#include "core/SceneLinks.h"
#include "services/SoundManager.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tovrel {
namespace {

void show(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

engine::audio::AudioSource* audioOf(engine::Node& n) {
    return n.getComponent<engine::audio::AudioSource>();
}

} // namespace

const std::array<const char*, startGame::kTips> startGame::kTipTexts = {
    "双击满星的猫咪,进入进化界面, 消耗一些资源可以进化成猫娘哦~",
    "需要多次点击的地方, 都可以长按哦~",
    "没有关闭按钮哦, 任何面板都可以点击空白处关闭~",
    "多升级小猫咪和橘猫哟, 可以增加获取资源的倍数~",
    "在左上角的草堆或右上角的路旁, 会有猫咪们带回家物品哟~",
    "离线时间每超过一段时间, 会有大量物品被猫咪们带回家哦~, 铲屎官来的时候请尽快带走哟, 不然就会被猫咪们吃掉",
    "双击满星的猫咪,进入进化界面, 消耗一些资源可以进化成猫娘哦~",
    "橘猫可以进化成3种形态哦~",
    "进化后的猫咪也可以再次进化, 不过会增加消耗哦~",
    "天数可以增加资源获取的倍数, 同时在毛线球游戏里, 会增加目标资源数量哦~",
    "毛线球小游戏可以在设置界面里点击PK进行60秒的双人PK哟, 获取的资源也是普通模式的N倍哟~",
};

void startGame::describe(engine::FieldList<startGame>& f) {
    using S = startGame;
    // Copies at most six names and keeps their positions: an entry that is not a string leaves its
    // own slot as it was, and the later ones do not move up.
    f.read([](S& s, const nlohmann::json& j, engine::ConfigContext&) {
        if (auto it = j.find("加载插图"); it != j.end() && it->is_array())
            for (size_t i = 0; i < s.加载插图.size() && i < it->size(); ++i)
                if ((*it)[i].is_string()) s.加载插图[i] = (*it)[i].get<std::string>();
    });
    f.field("加载动画", &S::加载动画, engine::kSceneData)
        .field("人物动画", &S::人物动画, engine::kSceneData)
        .field("插图", &S::插图, engine::kSceneData)
        .field("静态插图", &S::静态插图, engine::kSceneData)
        .field("bejing1", &S::bejing1, engine::kSceneData)
        .field("button1", &S::button1, engine::kSceneData)
        .field("chibang11", &S::chibang11, engine::kSceneData)
        .field("chibang22", &S::chibang22, engine::kSceneData)
        .field("zi1", &S::zi1, engine::kSceneData)
        .field("startimage", &S::startimage, engine::kSceneData)
        .field("场景", &S::场景, engine::kDumped)
        .field("开始", &S::开始, engine::kDumped)
        .field("pretime", &S::pretime, engine::kDumped)
        .field("isClose", &S::isClose, engine::kDumped)
        .field("动态", &S::动态, engine::kDumped)
        .field("提示序号", &S::提示序号, engine::kDumped);
}

bool startGame::显示标题() const {
    auto* app = scene().service<engine::Application>();
    return app && app->options().showTitle();
}

float startGame::now() const {
    return static_cast<float>(scene().time().time);
}

engine::Node* startGame::画布() const {
    return node().findChild("Canvass");
}

void startGame::start() {
    if (!显示标题()) {
        // Runs that skip the title start on the main screen as if it had closed long ago.
        跳过_ = true;
        // The skipped run gets the same end state as a finished title. A pretime of −100 leaves
        // the timer disarmed, and 跳过_ makes fixedUpdate return at once.
        场景 = 2;
        开始 = isClose = false;
        pretime = -100;
        show(静态插图.get(), false);
        收起标题();
        show(&node(), false);
        return;
    }
    isClose = false;
    动态 = true;
    场景 = 1;
    开始 = true;
    // A stored 0 marks the first launch. The flag is saved along with full volumes, so volumes the
    // player picks later are not reset at the next start.
    if (auto* settings = scene().service<engine::Settings>(); settings && settings->getInt("第一次") == 0) {
        settings->setInt("第一次", 1);
        settings->setFloat("bgm", 1.0f);
        settings->setFloat("effect", 1.0f);
        settings->save();
    }
    初始化声音();
    if (SoundManager* s = SoundManager::Instance(scene())) s->PlayBGM(SoundName::开始界面, 1);
}

// Called from start and again from each fixed step, so sound is still set up if the manager is not
// there at first. Once m_ASBGM is set, the call does nothing.
void startGame::初始化声音() {
    SoundManager* s = SoundManager::Instance(scene());
    if (s && !s->m_ASBGM) {
        s->Init();
        s->loadVolumes();
    }
}

void startGame::update() {
    // Runs every frame and in both states, so a press made just before 场景 changed is still
    // restored.
    退出_.restore(scene());
    // Only before the start button: the loading picture after it is on its way to the main screen.
    if (场景 == 1 && BackQuit::pressed(scene())) {
        engine::Node* canvas = 画布();
        退出_.pressOn(scene(), canvas ? canvas->find("biaoti/startimage") : nullptr);
    }
}

void startGame::fixedUpdate() {
    if (跳过_) return;
    初始化声音();
    float t = now();
    if (开始) {
        if (场景 == 1) {
            if (auto* a = 人物动画 ? 人物动画->getComponent<engine::anim::Animator>() : nullptr)
                a->setInteger("状态", 1);
            // The node's own audio source stays muted for the first kLoading seconds of the title,
            // then is unmuted and played below.
            if (auto* a = audioOf(node())) a->setMute(true);
        }
        开始 = false;
        pretime = t;
    }
    auto* settings = scene().service<engine::Settings>();
    // The timer is armed only while pretime is at least −1, and setting it to −100 makes it fire
    // once. Armed at 10 s, it fires in the first step after 13.5 s.
    if (pretime >= -1 && t - pretime > kLoading) {
        pretime = -100;
        if (场景 == 1) {
            if (auto* a = audioOf(node())) {
                a->setMute(false);
                a->setVolume(settings ? settings->getFloat("bgm") : 1.0f);
                a->play();
            }
        } else if (GameMain* g = componentOn<GameMain>(findNode(scene(), "bg_map"))) {
            g->setMusicValue(settings ? settings->getFloat("effect") : 1.0f);
        }
    }
    // Measured from the button press itself, whereas pretime starts at the fixed step after it, so
    // the two timers can end in different steps.
    if (isClose && t - closeTime >= kLoading) 收起标题();
}

// What stays of the title is the light sweep the return from a match plays.
void startGame::收起标题() {
    engine::Node* canvas = 画布();
    show(canvas ? canvas->findChild("开始") : nullptr, false);
    show(加载动画.get(), false);
    isClose = false;
    // A high sorting order keeps what is left of the title in front of canvases with a lower one.
    if (auto* c = componentOn<engine::ui::Canvas>(canvas)) c->sortingOrder = 999;
    show(canvas ? canvas->findChild("biaoti") : nullptr, false);
    show(插图.get(), false);
    show(加载动画 ? 加载动画->findChild("其他") : nullptr, false);
    show(canvas ? canvas->findChild("zhuyao") : nullptr, false);
    // Taking off 1 brings a volume between 0 and 1 down to 0.
    if (auto* a = audioOf(node())) a->setVolume(std::max(0.0f, a->volume() - 1.0f));
}

// The check on 场景 makes a second press do nothing, because the first one sets it to 2. The button
// is also made non-interactable.
void startGame::startGames() {
    if (场景 != 1) return;
    engine::Node* canvas = 画布();
    engine::Node* button = canvas ? canvas->findChild("开始") : nullptr;
    if (button) {
        if (auto* a = audioOf(*button)) a->play();
        if (auto* b = button->getComponent<engine::ui::Selectable>()) b->interactable = false;
    }
    show(人物动画.get(), false);
    // Has to come before 打开加载插图, which picks a random picture and a tip only when 场景 is no longer
    // 1.
    场景 = 2;
    if (engine::Node* main = findNode(scene(), "Main_t"); main && !main->activeSelf()) main->setActive(true);
    show(加载动画.get(), true);
    playWindowClip(加载动画.get(), "加载界面2");
    打开加载插图(true);
    if (auto* a = audioOf(node())) a->setMute(true);
    playEffect(scene(), "jiazai");
    auto* settings = scene().service<engine::Settings>();
    float bgm = settings ? settings->getFloat("bgm") : 1.0f;
    float effect = settings ? settings->getFloat("effect") : 1.0f;
    if (GameMain* g = componentOn<GameMain>(findNode(scene(), "bg_map"))) g->setMusicValue(bgm);
    if (SoundManager* s = SoundManager::Instance(scene())) {
        s->setMusicVolume(bgm);
        s->PlayBGM(SoundName::cirmusic, 1);
        s->setEffectVolume(effect);
    }
    show(静态插图.get(), false);
    // Starts the countdown after which fixedUpdate calls 收起标题.
    closeTime = now();
    isClose = true;
    if (canvas) {
        playWindowClip(canvas->find("GameObject/Image (1)"), "guangzhaozhuan1");
        playWindowClip(canvas->find("GameObject"), "guangzhaozhuan2");
    }
    // Makes the next fixed step set pretime again, so the state 2 branch of the timer runs
    // kLoading seconds later.
    开始 = true;
}

// 提示 only decides whether the tip's node is shown. Outside state 1 a new tip is drawn and stored
// in 提示序号 either way; in state 1 the last one is kept.
void startGame::打开加载插图(bool 提示) {
    engine::Node* screen = 加载动画.get();
    if (!screen) return;
    screen->setActive(true);
    auto* image = componentOn<engine::ui::Image>(screen->findChild("Image"));
    engine::Node* other = screen->findChild("其他");
    engine::Random& rnd = scene().random();
    if (image) image->color = engine::Color::white();
    if (场景 != 1) {
        // The random range stays clear of slot 5, which is the fixed picture for state 1.
        if (image) image->setSprite(加载插图[rnd.range(0, 4)]);
        提示序号 = rnd.range(0, kTips - 1);
        setLabel(other ? other->findChild("Text") : nullptr, kTipTexts[提示序号]);
    } else if (image) {
        image->setSprite(加载插图[5]);
    }
    show(other, 提示);
}

// Calls within 3 seconds of the last accepted one are ignored. The starting value of −100 lets the
// first call through even at time 0.
void startGame::关闭或开启动态() {
    float t = now();
    if (t - 动态切换停止时间 <= 3.0f) return;
    动态切换停止时间 = t;
    // Both lines use 动态 before it flips: going from true to false hides 插图 and shows 静态插图.
    show(插图.get(), !动态);
    show(静态插图.get(), 动态);
    动态 = !动态;
}

// One step of a fade, so the caller has to repeat it. An alpha of 1 reaches 0 after 67 calls, and
// the floor at 0 makes further calls harmless.
void startGame::startCloseStartWindow() {
    for (engine::NodeRef* r : {&bejing1, &button1, &chibang11, &chibang22, &zi1, &startimage})
        if (auto* g = componentOn<engine::ui::Graphic>(r->get()))
            g->color.a = std::max(0.0f, g->color.a - 0.015f);
    if (auto* a = audioOf(node())) a->setVolume(std::max(0.0f, a->volume() - 0.015f));
}

} // namespace tovrel
