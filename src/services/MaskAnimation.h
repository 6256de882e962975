// The hole of a mask material closing in on its target when a panel shows and widening away when
// it goes: its "_LengthRate" shrinks from 最大值 to 初始值 on entering and grows back on leaving,
// a step each physics step.
#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine::render {
struct Material;
}

namespace tovrel {

class MaskAnimation : public engine::Component {
public:
    std::shared_ptr<engine::render::Material> mat;
    bool 进入动画 = false;
    bool 退出动画 = false;
    float b = 0;      // change per step (entering moves b − 0.25)
    float 初始值 = 0; // the hole once entered
    float 最大值 = 0; // the hole entering starts from and leaving ends at (wider than the image)

    // "mat" (a material name or object), "b", "初始值", "最大值"
    static void describe(engine::FieldList<MaskAnimation>& f);
    void fixedUpdate() override;

    void 开始进入动画();
    void 开始退出动画();

protected:
    virtual void leavingEnded() {}
};

} // namespace tovrel
