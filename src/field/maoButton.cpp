/*
 * Lets a finger hold, carry, feed and double-tap one cat. fixedUpdate records where a press lands,
 * ends a hold on release and fades the experience bar; update tests whether the pointer is on this
 * cat, starts holds, counts taps, then moves and feeds. The two share 点击位置, which 按住 checks before
 * it starts a hold, and 是否持续, which keeps 跟随 and 喂食 going until 结束按住 clears it. Each bit of food
 * launched by 喂食 calls 回调 on arrival, and only then is the roster asked to add experience.
 */
#include "field/maoButton.h"

#include "core/ConfigTables.h"
#include "core/GameMain.h"
#include "core/JsonConfig.h"
#include "core/Main_Jumao.h"
#include "core/RosterRules.h"
#include "core/SceneLinks.h"
#include "core/mUIScriptBase.h"
#include "field/MaoAward.h"
#include "field/MaoMoudle.h"
#include "field/MaoMove.h"
#include "field/shiyongxiaoguo.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/FieldsJson.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerGate.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <string>

namespace tovrel {
namespace {

constexpr const char* kCanvas = "Main_t/Main/Canvas";
constexpr const char* kCamera = "Main Camera";

// Turn of the star arc and slots shown, by kind code − 1.
constexpr float kArcTurn[kKinds] = {18.7f, 35.54f, 62.0f, 83.6f, 104.1f};

engine::ui::CanvasGroup* groupOf(const engine::NodeRef& bar) {
    return bar ? bar->getComponent<engine::ui::CanvasGroup>() : nullptr;
}

engine::render::Camera* cameraOf(engine::Scene& scene) {
    engine::Node* n = findNode(scene, kCamera);
    return n ? n->getComponent<engine::render::Camera>() : nullptr;
}

// The window's size in pixels, as the pointer's positions are given.
void windowSize(engine::Scene& scene, int& w, int& h) {
    auto* r = scene.service<engine::render::Renderer>();
    w = r ? r->width() : 1080;
    h = r ? r->height() : 1920;
}

mUIScriptBase* panelOf(engine::Scene& scene) {
    return componentOn<mUIScriptBase>(findNode(scene, "Main_t/Main/Canvas/shezhi"));
}

bool shown(engine::Scene& scene, const char* path) {
    engine::Node* n = findNode(scene, path);
    return n && n->activeInHierarchy();
}

} // namespace

void maoButton::describe(engine::FieldList<maoButton>& f) {
    using J = nlohmann::ordered_json;
    f.field("经验条", &maoButton::经验条, engine::kSceneData)
        .field("食用效果", &maoButton::食用效果, engine::kSceneData);
    f.ref(&maoButton::jumao).ref(&maoButton::GMmanager).ref(&maoButton::m经验条);
    f.field("是否持续", &maoButton::是否持续, engine::kDumped)
        .field("是否自动点击", &maoButton::是否自动点击, engine::kDumped);
    f.write("双击计数", [](const maoButton& b, J& out) { out = b.双击计数; });
    f.write("经验条", [](const maoButton& b, J& out) {
        engine::ui::CanvasGroup* group = groupOf(b.m经验条);
        out = b.m经验条 ? J{{"active", b.m经验条->activeSelf()},
                            {"alpha", group ? group->alpha : 0.0f},
                            {"position", {b.m经验条->localPosition().x, b.m经验条->localPosition().y}}}
                        : J();
    });
}

void maoButton::start() {
    pre = now();
    是否自动点击 = false;
    终结 = false;
    type = true;
    if (!jumao) jumao = findNode(scene(), "Main_t/Main/jumao");
    if (!jumao) spdlog::debug("查找错误");
    // The scale at start is the baseline: 变大 and 按住 size the bar by how far the cat has grown past
    // it.
    engine::Vec3 s = node().localScale();
    initScale = {s.x, s.y};
    bianxiao = false;
    if (!经验条) 经验条 = findNode(scene(), "Main_t/Main/Canvas/经验条");
    if (!食用效果) 食用效果 = findNode(scene(), "Main_t/Main/食用效果");
    if (!GMmanager)
        if (engine::Node* bg = findNode(scene(), "bg_map")) GMmanager = bg->getComponent<GameMain>();
}

float maoButton::now() const {
    return static_cast<float>(scene().time().time);
}

Main_Jumao* maoButton::roster() const {
    return jumao ? jumao->getComponent<Main_Jumao>() : nullptr;
}

MaoMove* maoButton::move() const {
    return node().getComponent<MaoMove>();
}

int maoButton::猫类型() const {
    MaoMove* m = move();
    return m ? m->猫类型() : 0;
}

bool maoButton::跳过() const {
    return !type || (GMmanager && GMmanager->当前界面 != 0);
}

engine::Vec3 maoButton::按下点(engine::Vec2 px) const {
    engine::render::Camera* cam = cameraOf(scene());
    if (!cam) return {};
    int w, h;
    windowSize(scene(), w, h);
    // At the camera's own depth; negated, that depth is the cats' plane in front of it.
    engine::Vec3 p = cam->screenToWorld(px, w, h, 0.0f);
    p.z = -p.z;
    return p;
}

// ---- every step ----

void maoButton::fixedUpdate() {
    auto* in = scene().service<engine::Input>();
    bool skip = 跳过();
    if (!skip) {
        if (是否持续) 变大();
        if (bianxiao) 变小();
    }
    // A release ends a hold whatever is showing; otherwise it is the main screen's alone.
    if (in && in->pointerUpThisStep() && (!skip || 是否持续)) 鼠标抬起();
    // 按住 and 点击 compare the cat with this point, so it stays where the press began while the
    // finger moves on.
    if (!skip && in && in->pointerDownThisStep()) 点击位置 = 按下点(in->pointerPosition());
}

void maoButton::变大() {
    auto* group = groupOf(m经验条);
    if (!group) return;
    group->alpha = std::min(group->alpha + 0.1f, 1.0f);
    // For a cat grown from 1.0 to 1.25, a bar at 1.0 is below 1.25 and gains 0.25; at 1.25 the
    // test fails and it stops.
    engine::Vec3 cat = node().localScale(), bar = m经验条->localScale();
    if (bar.x < cat.x - initScale.x + 1)
        m经验条->setLocalScale({bar.x + cat.x - initScale.x, bar.y + cat.y - initScale.y, bar.z});
}

void maoButton::变小() {
    auto* group = groupOf(m经验条);
    if (!group) return;
    group->alpha = std::max(group->alpha - 0.1f, 0.0f);
    if (终结 && group->alpha <= 0.1f) 消失();
}

bool maoButton::窗口挡住() const {
    if (shown(scene(), "Main_t/Main/Canvas/storeBack") || shown(scene(), "Main_t/Main/Canvas/增益窗口关闭"))
        return true;
    mUIScriptBase* panel = panelOf(scene());
    return panel && panel->挡住猫();
}

void maoButton::鼠标抬起() {
    // A release need not be over this cat. The flag is cleared first, before the early returns,
    // because 按住 refuses a new hold while it is set.
    是否自动点击 = false;
    if (!m经验条) return;
    // The windows over the field keep a stray release from waking the cats behind them, but a
    // hold in progress always ends with its finger.
    if (!是否持续 && 窗口挡住()) return;
    结束按住(true);
}

// Undoes what 按住 set up: the roster is told to stop adding experience, the agent is freed, the bar
// hides and the game is saved before the cats are set moving again. 是否猫button is true for a
// release and false from jieshu; it is handed on to the roster.
void maoButton::结束按住(bool 是否猫button) {
    Main_Jumao* mj = roster();
    if (mj) mj->停止增加猫经验(&node());
    是否持续 = false;
    拿着(false);
    if (m经验条) m经验条->setActive(false);
    bianxiao = true;
    if (GMmanager) GMmanager->saveData();
    if (mj) mj->开始所有猫移动(false, 是否猫button);
}

void maoButton::拿着(bool on) {
    // The finger carries the cat; its agent would otherwise steer it back to where it stopped.
    if (auto* agent = node().getComponent<engine::nav::NavAgent>()) agent->setStopped(on);
}

void maoButton::jieshu() {
    if (!是否持续) return;
    结束按住(false);
    是否自动点击 = false;
}

void maoButton::消失() {
    if (m经验条) scene().destroy(*m经验条);
    m经验条.reset();
}

// ---- every frame ----

void maoButton::update() {
    if (跳过()) return;
    auto* in = scene().service<engine::Input>();
    if (in && (in->pointerHeld() || in->pointerWentUp()) && 指针在猫上()) {
        if (in->pointerHeld()) 按住();
        if (in->pointerWentUp()) 点击();
    }
    // From here the pointer need not be on the cat: a finger that outruns it still draws it along
    // and feeds it.
    if (!m经验条) return;
    跟随();
    喂食();
}

bool maoButton::指针在猫上() const {
    auto* gate = scene().service<engine::ui::PointerGate>();
    if (gate && gate->taken()) return false;
    auto* world = scene().service<engine::physics::PhysicsWorld>();
    auto* in = scene().service<engine::Input>();
    if (!world || !in) return false;
    engine::physics::Collider2D* hit = world->overlapPoint(world->screenToWorld(in->pointerPosition()));
    if (!hit) return false;
    engine::physics::RigidBody2D* body = hit->attachedBody();
    return (body ? &body->node() : &hit->node()) == &node();
}

engine::Vec3 maoButton::触点() const {
    engine::Vec3 at = node().worldPosition();
    auto* box = node().getComponent<engine::physics::BoxCollider2D>();
    if (!box) return at;
    // With the cat at (1, 2), an offset of (0, 0.5) and a scale of 2, the centre is (1, 3).
    engine::Vec3 s = node().lossyScale();
    return {at.x + box->offset().x * s.x, at.y + box->offset().y * s.y, at.z};
}

void maoButton::按住() {
    // The distance counts depth too, so the negated z of the press point has to match the cat's
    // plane for a hold to start.
    if (engine::Vec3::distance(点击位置, 触点()) > kHoldReach) return;
    MaoMove* m = move();
    if (m && m->isExe != 0) {
        auto* award = node().getComponent<MaoAward>();
        if (award && award->isJIshi) {
            m->设置当前点为目的地();
            // The flag makes later frames of this same press refuse a hold, even once the cat is
            // no longer busy; the release clears it.
            是否自动点击 = true;
        }
        return;
    }
    if (终结 || 是否自动点击) {
        是否持续 = false;
        return;
    }
    是否持续 = true;
    拿着(true);
    Main_Jumao* mj = roster();
    if (mj) mj->停止所有猫移动(&node(), false, false);
    engine::Node* canvas = findNode(scene(), kCanvas);
    if (!m经验条 && 经验条 && canvas) {
        m经验条 = &scene().instantiate(*经验条, canvas);
        rotateSet();
        if (m) {
            m->m经验条 = m经验条;
            m->刷新星级();
        }
    }
    if (!m经验条) return;
    // 按住 runs in each frame of a hold, but a bar already shown keeps its alpha and scale, so 变大
    // can fade it in from 0.
    if (!m经验条->activeSelf()) {
        m经验条->setActive(true);
        engine::Vec3 s = node().localScale();
        m经验条->setLocalScale({s.x - initScale.x + 1, s.y - initScale.y + 1, 1});
        if (auto* group = groupOf(m经验条)) group->alpha = 0;
    }
    // Otherwise a fade left from the last hold would take back the 0.1 that 变大 adds in each step.
    bianxiao = false;
    放置经验条();
}

void maoButton::放置经验条() {
    engine::Node* canvas = findNode(scene(), kCanvas);
    engine::Node* camera = findNode(scene(), kCamera);
    if (!canvas || !camera || !m经验条) return;
    m经验条->setLocalPosition(engine::Vec3(WorldToUGUIPosition(*canvas, *camera, node().worldPosition())));
}

// Kind 1 turns the arc to 18.7 degrees and shows slots 1 and 2; kind 5 turns it to 104.1 and shows
// 1 to 6.
void maoButton::rotateSet() {
    engine::Node* rotate = m经验条 ? m经验条->findChild("rotate") : nullptr;
    int k = 猫类型();
    if (!rotate || k < 1 || k > kKinds) return;
    rotate->setLocalRotationDeg(kArcTurn[k - 1]);
    for (int i = 1; i <= k + 1; ++i)
        if (engine::Node* slot = rotate->findChild(std::to_string(i))) slot->setActive(true);
}

engine::Vec2 maoButton::WorldToUGUIPosition(engine::Node& canvasRect, engine::Node& camera,
                                            engine::Vec3 worldPosition) {
    return Main_Jumao::WorldToUGUIPosition(canvasRect, camera, worldPosition);
}

void maoButton::点击() {
    // 跟随 draws the cat's centre to the finger at 10 units a second, covering 0.5 in about 0.05
    // seconds. If the finger stayed where it pressed, the two points agree and the press counts as
    // a tap.
    if (!engine::Vec3::approxEqual(触点(), 点击位置)) return;
    是否自动点击 = false;
    MaoMove* m = move();
    if (m && m->isExe != 0) return;
    鼠标抬起();
    float t = now();
    // A tap at 10.0 sets the count to 1; another at 10.6 is within the second and opens the window
    // or shows the tip; one at 12.0 starts over.
    if (t - 双击计数时间 > kDoubleTapGap) {
        双击计数 = 0;
    } else if (双击计数 != 0) {
        if (m && m->星级 == RosterRules::满星(猫类型())) {
            // The evolution window finds the cat by its serial number.
            if (mUIScriptBase* panel = panelOf(scene())) panel->打开升阶(m->index);
        } else if (Main_Jumao* mj = roster()) {
            mj->tishichuangkouxieru("需要满星级的猫咪!", nullptr, 48);
        }
    }
    双击计数 += 1;
    双击计数时间 = t;
}

void maoButton::跟随() {
    if (!是否持续 || 终结) return;
    auto* in = scene().service<engine::Input>();
    engine::render::Camera* cam = cameraOf(scene());
    if (!in || !cam) return;
    int w, h;
    windowSize(scene(), w, h);
    engine::Vec3 at = 触点();
    engine::Vec3 finger =
        cam->screenToWorld(in->pointerPosition(), w, h, at.z - cam->node().worldPosition().z);
    engine::Vec3 to = engine::Vec3::moveTowards(at, finger, kFollowSpeed * scene().time().deltaTime);
    // The move is worked out for the centre and applied to the node, so the feet keep their offset
    // from the finger.
    node().setWorldPosition(node().worldPosition() + (to - at));
    if (m经验条->activeSelf()) 放置经验条();
}

std::optional<int32_t> maoButton::表经验() const {
    const JsonConfig* tables = GMmanager && GMmanager->jsonConfig ? GMmanager->jsonConfig.get() : nullptr;
    return tables ? ConfigTables::cellInt(tables->level, 猫类型(), "exp") : std::nullopt;
}

std::optional<int32_t> maoButton::单价() const {
    MaoMove* m = move();
    Main_Jumao* mj = roster();
    return m && mj ? mj->喂食单价(*m) : std::nullopt;
}

void maoButton::喂食() {
    float t = now();
    // At 60 frames a second a frame lasts 16.7 ms, less than the gap, so a bit leaves every second
    // frame. pre moves on even without a hold, so idle time does not add up to extra bits.
    if (t - pre <= kFeedGap) return;
    pre = t;
    if (!是否持续 || 终结) return;
    MaoMove* m = move();
    Main_Jumao* mj = roster();
    if (!m || !mj) return;
    int k = 猫类型();
    // Shows all stars as one fill: kind 2 with 1 star and 50 of 100 points gives 150 / 300, half.
    // It stands before the full-star return so a full cat's bar is still drawn, and the test of
    // 最大经验 avoids a division by zero.
    if (m经验条->activeSelf() && m->最大经验 > 0)
        for (auto* bar : m经验条->getComponentsInChildren<engine::ui::Image>())
            if (bar->type == engine::ui::Image::Type::Filled)
                bar->setFillAmount(static_cast<float>(m->经验 + m->星级 * m->最大经验) /
                                   static_cast<float>(m->最大经验 * (k + 1)));
    if (m->星级 >= RosterRules::满星(k)) return;
    std::optional<int32_t> c = 单价();
    if (!c) {
        playEffect(scene(), "feifacaozuo");
        return;
    }
    // With a price of 5, a bank of 4 brings the offer, 5 the tip and 6 the food.
    if (mj->mZhi.ziyuan < *c) {
        // The offer outlives the cat if need be: its video pays the bank, not this cat.
        engine::Scene* sc = &scene();
        mj->奖励窗口写入(
            "资源不足了喵~, 是否观看广告获得 " + std::to_string(mj->获得资源数量()) + " 资源？",
            [sc] { callBound(*sc, findNode(*sc, "bg_map"), "GameMain.播放广告", 5); }, 42);
        playEffect(scene(), "feifacaozuo");
        return;
    }
    if (mj->mZhi.ziyuan == *c) {
        // Exactly the price buys nothing; without a word the player sees food fly for no gain.
        if (!mj->tishixinxi || !mj->tishixinxi->activeSelf()) mj->xieRuTishi(kJustThePrice);
        return;
    }
    if (!食用效果) return;
    engine::Node& bit = scene().instantiate(*食用效果);
    bit.setActive(true);
    if (auto* food = bit.getComponent<shiyongxiaoguo>()) {
        engine::Vec3 at = node().worldPosition();
        food->调用 = [self = engine::CompRef<maoButton>(this)] {
            if (self) self->回调();
        };
        // The target is fixed at launch; a bit in flight does not chase a cat that is carried on.
        food->mubiao = {at.x, at.y, 0};
        bit.setLocalPosition({food->statePos.x, food->statePos.y, 0});
    }
}

void maoButton::回调() {
    float t = now();
    // maobuttonbgm is the time up to which the sound stays silent: played at 5.00, it can sound
    // again after 5.12, however many bits land between.
    if (t - maobuttonbgm > 0) {
        playEffect(scene(), "shiyong");
        maobuttonbgm = t + kEatSoundGap;
    }
    // This runs inside the food's own fixedUpdate, so a failure in the roster is logged here
    // instead of breaking out of that step.
    try {
        if (Main_Jumao* mj = roster()) mj->增加猫经验(&node());
    } catch (const std::exception& e) {
        spdlog::debug("food for \"{}\": {}", node().name(), e.what());
    }
}

void maoButton::看广告() {
    callBound(scene(), findNode(scene(), "bg_map"), "GameMain.播放广告", 5);
}

void maoButton::增加2星() {
    MaoMove* m = move();
    Main_Jumao* mj = roster();
    if (!m || !mj) return;
    // s is read before stars are added and decides the case: a kind 1 cat with 1 star takes one
    // and is paid for the other, with 0 it takes both.
    int k = 猫类型(), s = m->星级;
    if (s >= RosterRules::满星(k)) return;
    m->addStar();
    if (s == k) {
        // Widened before multiplying so a large exp cannot overflow 32 bits; a missing one counts
        // as 0.
        int64_t amount = 5 * static_cast<int64_t>(表经验().value_or(0));
        if (auto* bank = jumao->getComponent<MaoMoudle>()) bank->addFood(amount);
        playEffect(scene(), "jiazaiwancheng");
        mj->tishichuangkouxieru("已升至满星, 多余1星的  " + std::to_string(amount) + "  资源已增加！",
                                nullptr, 48);
        return;
    }
    m->addStar();
    playEffect(scene(), "jiazaiwancheng");
    mj->tishichuangkouxieru("已升至满星", nullptr, 48);
}

} // namespace tovrel
