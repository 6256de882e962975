// The prize ball of the reward board: once launched it lights the tiles it passes over, knocks hit
// points off obstacles, and a second after it comes to rest the board settles where it lies.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class gacha;

class jiangqiu : public engine::ComponentOf<jiangqiu> {
public:
    static constexpr const char* kTypeName = "jiangqiu";
    static constexpr float kRestSpeed = 0.05f;
    static constexpr float kBoundX = 6, kBoundY = 12;

    engine::CompRef<gacha> 板;
    bool 已发射 = false;
    // Engine time from which a resting ball settles; negative until it first rests.
    double 静止时刻 = -1;

    void 发射() { 已发射 = true; }

    static void describe(engine::FieldList<jiangqiu>& f);
    void lateUpdate() override;
    void onTriggerEnter(const engine::Contact2D& c) override;
    void onTriggerExit(const engine::Contact2D& c) override;
    void onCollisionEnter(const engine::Contact2D& c) override;
    void onCollisionExit(const engine::Contact2D& c) override;

private:
    void 碰到(const engine::Contact2D& c);
    void 离开(const engine::Contact2D& c);
    bool 飞行中() const;
};

} // namespace tovrel
