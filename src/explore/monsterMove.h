// An enemy of a puzzle level: each swipe sends it gliding to the resting cell the board computed for
// it, and a hero or rival standing still beside it is caught. Every enemy has its own number, so a
// defeat removes exactly that one.
#pragma once

#include "engine/core/Component.h"
#include "explore/ExploreRecords.h"

namespace tovrel {

class LevelManager;

class monsterMove : public engine::ComponentOf<monsterMove> {
public:
    static constexpr const char* kTypeName = "monsterMove";

    战斗力 战力{1, 1, 0};
    engine::CompRef<LevelManager> 关卡管理;
    engine::Vec3 target{-999, -999, 0};
    // Cells per second.
    float 速度 = 10;
    int 方向 = 0;
    bool 移动 = false;
    int 序号 = 0;
    bool 死亡 = false;

    static void describe(engine::FieldList<monsterMove>& f);

    void start() override;
    void fixedUpdate() override;

    void 同步();
    void 死亡消失();
    void 改变朝向(int dic);
};

} // namespace tovrel
