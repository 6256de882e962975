// The UI controller's shared part: its links, its per-step and per-frame work, and the back key.
#include "screens/mUIScript.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <SDL2/SDL_keycode.h>

namespace tovrel {

void mUIScript::describe(engine::FieldList<mUIScript>& f) {
    using M = mUIScript;
    f.read([](M& m, const nlohmann::json& j, engine::ConfigContext& ctx) {
        for (auto [key, arr] : {std::pair{"猫立绘", &m.猫立绘}, std::pair{"猫按钮", &m.猫按钮}})
            if (auto it = j.find(key); it != j.end() && it->is_array())
                for (size_t i = 0; i < arr->size() && i < it->size(); ++i)
                    if ((*it)[i].is_string()) (*arr)[i] = ctx.node((*it)[i].get<std::string>());
    });
    f.field("_openPoi", &M::_openPoi, engine::kSceneData)
        .field("jumaoObj", &M::jumaoObj, engine::kSceneData)
        .field("canvas", &M::canvas, engine::kSceneData)
        .field("立绘查看", &M::立绘查看, engine::kSceneData)
        .field("人物信息", &M::人物信息, engine::kSceneData)
        .field("tishipai", &M::tishipai, engine::kSceneData)
        .field("target", &M::target, engine::kSceneData);
    f.ref(&M::GMObj).ref(&M::猫立绘).ref(&M::猫按钮).ref(&M::探索关卡);
    f.field("isopen", &M::isopen, engine::kDumped)
        .field("isRun", &M::isRun, engine::kDumped)
        .field("体重文本", &M::体重文本, engine::kDumped)
        .field("等级文本", &M::等级文本, engine::kDumped)
        .field("storeOpen", &M::storeOpen, engine::kDumped)
        .field("当前立绘", &M::当前立绘, engine::kDumped)
        .field("立绘查看延迟", &M::立绘查看延迟, engine::kDumped)
        .field("提示板图", &M::提示板图, engine::kDumped)
        .field("下一次3倍", &M::下一次3倍, engine::kDumped);
}

GameMain* mUIScript::gm() {
    if (!GMObj) GMObj = componentOn<GameMain>(findNode(scene(), "bg_map"));
    return GMObj.get();
}

Main_Jumao* mUIScript::roster() {
    if (!jumaoObj) jumaoObj = findNode(scene(), "Main_t/Main/jumao");
    return componentOn<Main_Jumao>(jumaoObj.get());
}

engine::Node* mUIScript::canvasNode(std::string_view path) {
    engine::Node* c = canvas ? canvas.get() : node().parent();
    return c ? c->find(path) : nullptr;
}

void mUIScript::猫碰撞(bool on) {
    if (Main_Jumao* mj = roster()) on ? mj->打开所有猫碰撞() : mj->取消所有猫碰撞();
}

void mUIScript::音效(const char* member) {
    playEffect(scene(), member);
}

void mUIScript::播放(engine::Node* n, const std::string& state) {
    if (auto* a = n ? n->getComponent<engine::anim::Animator>() : nullptr) {
        a->setEnabled(true);
        a->play(state, true);
    }
}

void mUIScript::start() {
    gm();
    roster();
    if (!_openPoi) _openPoi = node().findChild("Content");
    if (_openPoi) {
        engine::Vec3 p = _openPoi->localPosition();
        _openPoi->setLocalPosition({p.x, target.y, p.z});
    }
    gengxinJiemian();
}

void mUIScript::fixedUpdate() {
    滑动(scene().time().fixedDeltaTime);
    if (立绘查看延迟 >= 0 && scene().time().time - 立绘查看延迟 >= 0.8) 立绘收尾();
    if (刷新时间_ >= 0 && scene().time().time >= 刷新时间_) {
        刷新时间_ = -1;
        callBound(scene(), jumaoObj.get(), "MaoMoudle.sysnShow");
    }
}

void mUIScript::update() {
    auto* input = scene().service<engine::Input>();
    if (input && input->keyWentDown(SDLK_ESCAPE)) 关闭最上层();
}

void mUIScript::刷新界面() {
    刷新时间_ = static_cast<float>(scene().time().time) + 1;
}

void mUIScript::打开升阶(int) {
    if (Main_Jumao* mj = roster()) mj->xieRuTishi("进化马上就来, 敬请期待喵~");
}

namespace {

// What the back key closes, topmost first: the node that shows the thing is open, and the operation
// that closes it the way its own close button does.
struct Closer {
    const char* openNode; // under the canvas
    const char* target;   // from the top of the scene
    const char* op;
};
constexpr Closer kClosers[] = {
    {"tishichuangkouguanbi", "Main_t/Main/jumao", "Main_Jumao.tishichuangkouguanbi"},
    {"奖励窗口关闭", "Main_t/Main/jumao", "Main_Jumao.奖励窗口关闭"},
    {"增益窗口关闭", "Main_t/Main/jumao", "Main_Jumao.增益窗口关闭"},
    {"jangliguangbi", "Main_t/Main/jumao", "Main_Jumao.closeJiangli"},
    {"任务/奖励弹窗", "Main_t/Main/Canvas/任务", "newUI.关闭奖励界面"},
    {"任务/任务描述", "Main_t/Main/Canvas/任务", "newUI.任务描述退出"},
    {"任务", "Main_t/Main/Canvas/任务", "newUI.任务关闭"},
    {"tishiban_back", "Main_t/Main/Canvas/shezhi", "mUIScript.closeTishiban"},
    {"guangyuwomenguanbi", "Main_t/Main/Canvas/shezhi", "mUIScript.closeGuanyuwomen"},
};

} // namespace

bool mUIScript::关闭最上层() {
    for (const Closer& c : kClosers) {
        engine::Node* n = canvasNode(c.openNode);
        if (n && n->activeInHierarchy() && callBound(scene(), findNode(scene(), c.target), c.op)) return true;
    }
    if (当前立绘 != 0) {
        关闭立绘();
        return true;
    }
    if (立绘查看 && 立绘查看->activeSelf() && 立绘查看延迟 < 0) {
        退出立绘面板();
        return true;
    }
    if (isopen == 1 && !isRun) {
        openShezhi();
        return true;
    }
    return false;
}

bool mUIScript::挡住猫() const {
    if (isopen != 0 || storeOpen) return true;
    if (立绘查看 && 立绘查看->activeSelf()) return true;
    engine::Node* c = canvas ? canvas.get() : node().parent();
    for (const char* name : {"guangyuwomenguanbi", "tishiban_back", "任务"})
        if (engine::Node* n = c ? c->findChild(name) : nullptr; n && n->activeSelf()) return true;
    return false;
}

} // namespace tovrel
