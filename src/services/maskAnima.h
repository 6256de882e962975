// The guide mask's hole animation: closes in to a size class's hole, and once it has widened
// away again tells the main controller and hides its node.
#pragma once

#include "services/MaskAnimation.h"

#include <functional>

namespace tovrel {

class maskAnima : public engine::ComponentOf<maskAnima, MaskAnimation> {
public:
    static constexpr const char* kTypeName = "maskAnima";

    engine::CompRef<engine::Component> gm;
    int 大小 = 1; // 1–3: how wide the hole stays once entered

    maskAnima() { b = 0.8f, 初始值 = 0.02f, 最大值 = 7.0f; }

    // Also "大小".
    static void describe(engine::FieldList<maskAnima>& f);
    void start() override;

    using MaskAnimation::开始进入动画;
    // Remembers the main controller, whose `动画完毕` is set when the hole has closed again.
    template <class GM> void 开始进入动画(GM& _gm) {
        gm = engine::CompRef<engine::Component>(&_gm);
        markDone_ = [ref = engine::CompRef<GM>(&_gm)] {
            if (GM* g = ref.get()) g->动画完毕 = true;
        };
        MaskAnimation::开始进入动画();
    }
    // Also hides the child "GameObject".
    void 开始退出动画();

protected:
    void leavingEnded() override;

private:
    std::function<void()> markDone_;
};

} // namespace tovrel
