// The UI controller's shared part: its links, its per-step and per-frame work, and the back key.
#include "screens/mUIScript.h"

#include "core/GameMain.h"
#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "screens/taskSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace tovrel {

void mUIScript::describe(engine::FieldList<mUIScript>& f) {
    using M = mUIScript;
    // Fills the fixed five-slot arrays by position: entries past the fifth are ignored, and one
    // that is not a string leaves its slot as it was, so later entries keep their index.
    f.read([](M& m, const nlohmann::json& j, engine::ConfigContext& ctx) {
        for (auto [key, arr] :
             {std::pair{"猫立绘", &m.猫立绘}, std::pair{"猫按钮", &m.猫按钮}, std::pair{"人物", &m.人物}})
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
        .field("提示板文字", &M::提示板文字, engine::kSceneData)
        .field("target", &M::target, engine::kSceneData)
        .field("底板遮罩", &M::底板遮罩, engine::kSceneData)
        .field("升阶mask", &M::升阶mask, engine::kSceneData)
        .field("小猫圆形", &M::小猫圆形, engine::kSceneData)
        .field("大猫圆形", &M::大猫圆形, engine::kSceneData)
        .field("大猫卡片", &M::大猫卡片, engine::kSceneData)
        .field("抽奖贴图", &M::抽奖贴图, engine::kSceneData)
        .field("出卡", &M::出卡, engine::kSceneData);
    f.ref(&M::GMObj)
        .ref(&M::猫立绘)
        .ref(&M::猫按钮)
        .ref(&M::人物)
        .ref(&M::目标猫)
        .ref(&M::抽奖)
        .ref(&M::探索关卡);
    f.field("isopen", &M::isopen, engine::kDumped)
        .field("isRun", &M::isRun, engine::kDumped)
        .field("体重文本", &M::体重文本, engine::kDumped)
        .field("等级文本", &M::等级文本, engine::kDumped)
        .field("小游戏开放", &M::小游戏开放, engine::kDumped)
        .field("storeOpen", &M::storeOpen, engine::kDumped)
        .field("当前立绘", &M::当前立绘, engine::kDumped)
        .field("立绘查看延迟", &M::立绘查看延迟, engine::kDumped)
        .field("提示板图", &M::提示板图, engine::kDumped)
        .field("下一次3倍", &M::下一次3倍, engine::kDumped)
        .field("升阶窗口", &M::升阶窗口, engine::kDumped)
        .field("选择人物", &M::选择人物, engine::kDumped)
        .field("升阶消耗数量", &M::升阶消耗数量, engine::kDumped)
        .field("升阶保存数量", &M::升阶保存数量, engine::kDumped)
        .field("进化点数", &M::进化点数, engine::kDumped)
        .field("退化中", &M::退化中, engine::kDumped)
        .field("抽奖情况", &M::抽奖情况, engine::kDumped)
        .field("抽奖奖励", &M::抽奖奖励, engine::kDumped);
    f.write("进化环", [](const M& m, nlohmann::ordered_json& out) {
        out = nlohmann::ordered_json::array();
        for (float v : m.进化环)
            out.push_back(v);
    });
}

// Looked up on first use and again while the reference is empty; the result can still be null, so
// callers must test it.
GameMain* mUIScript::gm() {
    if (!GMObj) GMObj = componentOn<GameMain>(findNode(scene(), "bg_map"));
    return GMObj.get();
}

// Only the node is remembered; the component is fetched from it on each call and may be null.
Main_Jumao* mUIScript::roster() {
    if (!jumaoObj) jumaoObj = findNode(scene(), "Main_t/Main/jumao");
    return componentOn<Main_Jumao>(jumaoObj.get());
}

engine::Node* mUIScript::canvasNode(std::string_view path) {
    // Without a linked canvas the parent serves, as this controller sits directly under it.
    engine::Node* c = canvas ? canvas.get() : node().parent();
    return c ? c->find(path) : nullptr;
}

void mUIScript::猫碰撞(bool on) {
    if (Main_Jumao* mj = roster()) on ? mj->打开所有猫碰撞() : mj->取消所有猫碰撞();
}

void mUIScript::音效(const char* member) {
    playEffect(scene(), member);
}

// Enables the animator before playing; a null node or one without an animator is passed over.
void mUIScript::播放(engine::Node* n, const std::string& state) {
    if (auto* a = n ? n->getComponent<engine::anim::Animator>() : nullptr) {
        a->setEnabled(true);
        a->play(state, true);
    }
}

void mUIScript::start() {
    gm();
    roster();
    // The first look a second in, once the save has put the roster and the task states back.
    下次任务检查_ = scene().time().time + 1;
    if (!_openPoi) _openPoi = node().findChild("Content");
    if (_openPoi) {
        engine::Vec3 p = _openPoi->localPosition();
        // Puts the panel at its closed height, target.y, whatever height the scene gave it; x and
        // z are kept.
        _openPoi->setLocalPosition({p.x, target.y, p.z});
    }
    gengxinJiemian();
}

void mUIScript::fixedUpdate() {
    滑动(scene().time().fixedDeltaTime);
    升阶每步();
    抽奖每步();
    // 立绘查看延迟 holds the time the wait began, negative when none runs: set at 10.0, the finishing
    // step comes at 10.8.
    if (立绘查看延迟 >= 0 && scene().time().time - 立绘查看延迟 >= 0.8) 立绘收尾();
    提醒任务();
    if (刷新时间_ >= 0 && scene().time().time >= 刷新时间_) {
        // Cleared before the call, so one request gives one refresh.
        刷新时间_ = -1;
        callBound(scene(), jumaoObj.get(), "MaoMoudle.sysnShow");
    }
}

void mUIScript::提醒任务() {
    if (scene().time().time < 下次任务检查_) return;
    // Set before the lookup, so a missing task page is tried again a second later and not on each
    // step.
    下次任务检查_ = scene().time().time + 1;
    auto* tasks = componentOn<Task::taskSystem>(canvasNode("任务"));
    if (!tasks) return;
    // Must come before the states are read, or the dot would lag a second behind what was just
    // completed.
    tasks->检查完成();
    // State 2 is the one that lights the dot; a single such task is enough.
    bool ready = std::any_of(tasks->taskList.begin(), tasks->taskList.end(),
                             [](const auto& t) { return t.second.任务状态 == 2; });
    if (engine::Node* dot = node().findChild("任务提醒")) dot->setActive(ready);
}

void mUIScript::update() {
    if (BackQuit::pressed(scene())) 返回键();
}

void mUIScript::返回键() {
    // The title screen over the field takes the key itself.
    if (engine::Node* title = findNode(scene(), "Main Camera/start/Canvass/开始");
        title && title->activeInHierarchy())
        return;
    if (关闭最上层()) {
        // Closing something forgets an earlier press, so the next press on the bare screen warns
        // again instead of quitting.
        退出_.reset();
        return;
    }
    // A window still sliding in or out is not the bare main screen.
    if (挡住猫()) return;
    // True means this press was the confirming one; otherwise it was the first, and the tip below
    // says so.
    if (退出_.press(scene())) return;
    if (Main_Jumao* mj = roster()) mj->xieRuTishi(BackQuit::kWarning);
}

// Only sets a time one second ahead, which fixedUpdate acts on. A further call within that second
// moves the time back, so a burst of calls ends in one refresh.
void mUIScript::刷新界面() {
    刷新时间_ = static_cast<float>(scene().time().time) + 1;
}

namespace {

// What the back key closes, topmost first: the node that shows the thing is open, and the operation
// that closes it the way its own close button does.
struct Closer {
    const char* openNode; // under the canvas
    const char* target;   // from the top of the scene
    const char* op;
};
// The order matters: the first open entry that can be closed wins. The reward popup and the
// description stand before 任务, the page that holds them, or the back key would close the whole
// page from under them.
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

// Goes through the table first, then the evolution window, the lottery, a single portrait, the
// portrait page and last the sliding panel. At most one thing closes per call.
bool mUIScript::关闭最上层() {
    for (const Closer& c : kClosers) {
        engine::Node* n = canvasNode(c.openNode);
        // An entry counts only if its close operation also ran; when the call fails, the search
        // goes on to the next one.
        if (n && n->activeInHierarchy() && callBound(scene(), findNode(scene(), c.target), c.op)) return true;
    }
    if (升阶返回() || 抽奖返回()) return true;
    // The single portrait goes before the page it was opened from, so leaving both takes two
    // presses.
    if (当前立绘 != 0) {
        关闭立绘();
        return true;
    }
    // While the 0.8 s wait runs the page is already on its way out and is not closed a second
    // time.
    if (立绘查看 && 立绘查看->activeSelf() && 立绘查看延迟 < 0) {
        退出立绘面板();
        return true;
    }
    // The open panel is closed through openShezhi as well. During a slide this is skipped and the
    // result is false; 返回键 then stops at 挡住猫, because isopen is not 0.
    if (isopen == 1 && !isRun) {
        openShezhi();
        return true;
    }
    return false;
}

// Stricter than 关闭最上层: a panel still closing (isopen 2) and a portrait page in its closing wait
// count as covering the cats too.
bool mUIScript::挡住猫() const {
    if (isopen != 0 || storeOpen || 升阶窗口) return true;
    if (抽奖 && 抽奖->activeSelf()) return true;
    if (立绘查看 && 立绘查看->activeSelf()) return true;
    // The same fallback as canvasNode, repeated because that method is not const.
    engine::Node* c = canvas ? canvas.get() : node().parent();
    for (const char* name : {"guangyuwomenguanbi", "tishiban_back", "任务"})
        if (engine::Node* n = c ? c->findChild(name) : nullptr; n && n->activeSelf()) return true;
    return false;
}

} // namespace tovrel
