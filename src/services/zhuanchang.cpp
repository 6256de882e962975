/*
 * Plays the curtain as a timed sequence: play stores three callbacks and enters phase 1, then
 * fixedUpdate closes, holds and opens. 回调 and then 开始 run in the step that finishes closing, and
 * 结束 runs after the curtain is hidden again.
 */
#include "services/zhuanchang.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace tovrel {

void zhuanchang::describe(engine::FieldList<zhuanchang>& f) {
    f.field("gm", &zhuanchang::gm, engine::kSceneData)
        .field("jumao", &zhuanchang::jumao, engine::kSceneData)
        .field("合上", &zhuanchang::合上, engine::kSceneData)
        .field("停留", &zhuanchang::停留, engine::kSceneData)
        .field("打开", &zhuanchang::打开, engine::kSceneData)
        .field("phase", &zhuanchang::phase_, engine::kDumped);
}

void zhuanchang::经过(engine::Scene& scene, bool 进入, Action 回调t, Action 开始t) {
    engine::Node* n = scene.findPath("转场");
    if (auto* curtain = n ? n->getComponent<zhuanchang>() : nullptr) {
        if (进入)
            curtain->播放探索加载(std::move(回调t), std::move(开始t), nullptr);
        else
            curtain->播放探索返回(std::move(回调t), std::move(开始t), nullptr);
        return;
    }
    // Without a curtain both callbacks still run, in the same order, before this returns.
    if (回调t) 回调t();
    if (开始t) 开始t();
}

void zhuanchang::播放探索加载(Action 回调t, Action 开始t, Action 结束t) {
    play("转场开始", std::move(回调t), std::move(开始t), std::move(结束t));
}

void zhuanchang::播放探索返回(Action 回调t, Action 开始t, Action 结束t) {
    play("探索转场返回", std::move(回调t), std::move(开始t), std::move(结束t));
}

void zhuanchang::play(const char* state, Action a, Action b, Action c) {
    // A new play replaces the callbacks of one still running.
    回调 = std::move(a);
    开始 = std::move(b);
    结束 = std::move(c);
    if (engine::Node* curtain = node().find("幕布/幕")) curtain->setActive(true);
    if (engine::Node* title = node().find("幕布/幕/标题"))
        title->setActive(std::string_view(state) == "转场开始");
    // Set before show, which blocks touches whenever phase_ is not 0, so input stops while the
    // curtain is still transparent.
    phase_ = 1;
    t_ = 0;
    show(0);
}

void zhuanchang::show(float alpha) {
    engine::Node* cloth = node().findChild("幕布");
    if (auto* group = cloth ? cloth->getComponent<engine::ui::CanvasGroup>() : nullptr) {
        group->alpha = alpha;
        group->blocksRaycasts = phase_ != 0;
    }
    // The paw in the middle grows as the curtain closes.
    if (engine::Node* paw = node().find("幕布/幕/爪印")) {
        // The scale goes from 0.6 when open to 1 when closed; half closed it is 0.8.
        float s = 0.6f + 0.4f * alpha;
        paw->setLocalScale({s, s, 1});
    }
}

void zhuanchang::fixedUpdate() {
    if (phase_ == 0) return;
    t_ += static_cast<float>(engine::Time::kFixedStep);
    if (phase_ == 1) {
        // A duration of 0 skips the division and closes in one step. With 0.3 s, the alpha at 0.15
        // s is 0.5.
        show(合上 > 0 ? std::min(1.f, t_ / 合上) : 1.f);
        if (t_ < 合上) return;
        phase_ = 2;
        t_ = 0;
        开始加载();
        关闭前一个界面信息();
    } else if (phase_ == 2) {
        if (t_ < 停留) return;
        phase_ = 3;
        t_ = 0;
    } else {
        show(打开 > 0 ? std::max(0.f, 1.f - t_ / 打开) : 0.f);
        if (t_ < 打开) return;
        // Cleared before show(0) so that touches are let through again. 结束 comes last, so a new
        // play started from it is not undone by the lines above.
        phase_ = 0;
        show(0);
        if (engine::Node* curtain = node().find("幕布/幕")) curtain->setActive(false);
        打开后一个界面信息();
    }
}

void zhuanchang::开始加载() {
    // Calls a copy, because the callback may start another play, which replaces the stored
    // function while it is still running.
    if (Action a = 回调) a();
}

void zhuanchang::关闭前一个界面信息() {
    if (Action a = 开始) a();
}

void zhuanchang::打开后一个界面信息() {
    if (Action a = 结束) a();
}

} // namespace tovrel
