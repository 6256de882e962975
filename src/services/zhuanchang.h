// The curtain into and out of a puzzle level: it closes over the screen, runs the load and the
// close-previous callbacks while the screen is covered, then opens on the new screen. The curtain is
// the canvas "幕布" under the transition node, beside the level camera "副相机".
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace tovrel {

class zhuanchang : public engine::ComponentOf<zhuanchang> {
public:
    static constexpr const char* kTypeName = "zhuanchang";

    using Action = std::function<void()>;
    Action 回调;
    Action 开始;
    Action 结束;
    engine::NodeRef gm;
    engine::NodeRef jumao;
    // Seconds to close, to stay closed, and to open.
    float 合上 = 0.3f;
    float 停留 = 0.2f;
    float 打开 = 0.3f;

    static void describe(engine::FieldList<zhuanchang>& f);

    void fixedUpdate() override;

    void 播放探索加载(Action 回调t, Action 开始t, Action 结束t);
    void 播放探索返回(Action 回调t, Action 开始t, Action 结束t);
    void 开始加载();
    void 关闭前一个界面信息();
    void 打开后一个界面信息();
    bool 播放中() const { return phase_ != 0; }
    // Into a level (or back out) through the curtain on the scene's "转场", or at once without one.
    static void 经过(engine::Scene& scene, bool 进入, Action 回调t, Action 开始t);

private:
    void play(const char* state, Action a, Action b, Action c);
    void show(float alpha);
    int phase_ = 0; // 0 idle, 1 closing, 2 closed, 3 opening
    float t_ = 0;
};

} // namespace tovrel
