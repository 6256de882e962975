// The rival catgirl of a puzzle level: she takes the player's swipes with the hero, collects food
// against it in the resource race, and loses the level when an enemy catches her. The board decides
// her every cell; this component glides her there and turns her the way she goes.
#pragma once

#include "engine/core/Component.h"
#include "explore/ExploreRecords.h"

namespace tovrel {

class LevelManager;

class catMove : public engine::ComponentOf<catMove> {
public:
    static constexpr const char* kTypeName = "catMove";

    engine::CompRef<LevelManager> 关卡管理;
    // Cells per second, the hero's pace.
    float 速度 = 10;
    int 方向 = 0;
    bool 移动 = false;
    战斗力 战力{};
    int 资源 = 0;
    engine::NodeRef 资源数量;
    // The y at which her drawing order last changed.
    float 移动距离 = 0;
    engine::Vec3 target{-999, -999, 0};
    // Which rival of the board she is.
    int 编号 = 0;

    static void describe(engine::FieldList<catMove>& f);

    void start() override;
    void fixedUpdate() override;

    // Shows what the board says about her now: where she goes, her weapon, food and capture.
    void 同步();
    void 改变朝向(int dic);
    void 播放成功动画();
    void 播放失败动画();
};

} // namespace tovrel
