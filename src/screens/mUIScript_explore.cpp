// The way into and out of a puzzle level: a copy of the level template named "关卡", the curtain
// closing over the main screen, and the main screen shown again when the player leaves.
#include "screens/mUIScript.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "explore/LevelManager.h"
#include "services/SoundManager.h"
#include "services/zhuanchang.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace tovrel {
namespace {

void enableCamera(engine::Scene& scene, const char* path, bool on) {
    engine::Node* n = findNode(scene, path);
    if (!n) return;
    if (on) n->setActive(true);
    if (auto* c = n->getComponent<engine::render::Camera>()) c->setEnabled(on);
}

// The main canvas shown and catching touches, or see-through and out of reach.
void showCanvas(engine::Node* canvas, bool on) {
    auto* group = canvas ? canvas->getComponent<engine::ui::CanvasGroup>() : nullptr;
    if (!group) return;
    group->alpha = on ? 1.f : 0.f;
    group->blocksRaycasts = on;
}

} // namespace

void mUIScript::打开探索转场() {
    // One level at a time: a second tap while the curtain closes opens nothing more.
    if (探索关卡) return;
    engine::Node* tmpl = findNode(scene(), "探索/关卡模板");
    if (!tmpl) return;
    engine::Node& copy = scene().instantiate(*tmpl, tmpl->parent());
    copy.setName("关卡");
    探索关卡 = engine::NodeRef(&copy);
    if (auto* lm = copy.getComponent<LevelManager>()) lm->主UI = engine::CompRef<mUIScriptBase>(this);
    zhuanchang::经过(
        scene(), true, [this] { 打开探索(); }, [this] { 关闭主界面事件(); });
}

void mUIScript::打开探索() {
    engine::Node* level = 探索关卡.get();
    auto* lm = level ? level->getComponent<LevelManager>() : nullptr;
    GameMain* g = gm();
    if (!lm || !g) return;
    探索点 where = g->获取探索信息();
    level->setActive(true);
    lm->游戏类型 = where.x;
    lm->当前场景 = where.y;
    lm->等级 = g->关卡进度.关卡等级;
    lm->加载关卡();
    lm->修改等级(g->关卡进度.关卡等级);
    if (Main_Jumao* mj = roster()) lm->修改金币(mj->mZhi.ziyuan);
    lm->关卡奖励 = g->关卡进度.关卡等级 * 25;
    lm->已经3倍 = 下一次3倍 ? 2 : 0;
    下一次3倍 = false;
    enableCamera(scene(), "转场/副相机", true);
}

void mUIScript::关闭探索() {
    if (engine::Node* level = 探索关卡.get()) scene().destroy(*level);
    探索关卡 = {};
}

void mUIScript::关闭主界面事件() {
    // Hidden only once the curtain covers it, so the player never sees an empty screen.
    showCanvas(canvasNode(""), false);
    if (GameMain* g = gm()) {
        g->cloceMaojiao();
        g->当前界面 = 1;
    }
    enableCamera(scene(), "Main Camera", false);
    if (engine::Node* main = findNode(scene(), "Main_t/Main")) main->setActive(false);
}

void mUIScript::继续下一关() {
    关闭探索();
    打开探索转场();
    if (GameMain* g = gm()) g->saveData();
}

void mUIScript::探索返回转场() {
    zhuanchang::经过(
        scene(), false, [this] { 关闭探索(); }, [this] { 打开主界面事件(); });
    if (GameMain* g = gm()) g->saveData();
}

void mUIScript::打开主界面事件() {
    if (engine::Node* main = findNode(scene(), "Main_t/Main")) main->setActive(true);
    showCanvas(canvasNode(""), true);
    if (GameMain* g = gm()) {
        g->openMaojiao();
        g->当前界面 = 0;
        g->initCloseAnima();
        g->qingsuan();
    }
    enableCamera(scene(), "Main Camera", true);
    enableCamera(scene(), "转场/副相机", false);
    刷新界面();
    if (SoundManager* sound = SoundManager::Instance(scene())) sound->PlayBGM(SoundName::cirmusic, 1);
}

} // namespace tovrel
