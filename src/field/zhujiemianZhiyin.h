// The first-play guide on the main screen: a few light steps (buy a cat, hold one to feed it, merge,
// feed the orange cat, send cats out) on a board that never takes the field's touches. Each step ends
// when the player has done it or taps "知道了"; "跳过" ends them all. Once done it is remembered in the
// save record's main-screen guide flag and never shown again.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace tovrel {

class zhujiemianZhiyin : public engine::ComponentOf<zhujiemianZhiyin> {
public:
    static constexpr const char* kTypeName = "zhujiemianZhiyin";

    // The step shown, 0 before the first; past the last the guide is over.
    int step = 0;

    static void describe(engine::FieldList<zhujiemianZhiyin>& f);
    void fixedUpdate() override;

    void 知道了();
    void 跳过();
    static int stepCount();

private:
    void 显示(int next);
    void 结束();
    // What the step's check compares against, taken when it is shown.
    int64_t 起点_ = 0;
    bool 开始了_ = false;
};

} // namespace tovrel
