// The moving castle of a puzzle level: it glides with every swipe to the resting cell the board
// computed for it, a wall that the player moves along with the hero.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class LevelManager;

class castleMove : public engine::ComponentOf<castleMove> {
public:
    static constexpr const char* kTypeName = "castleMove";

    engine::CompRef<LevelManager> 关卡管理;
    engine::Vec3 target{-999, -999, 0};
    // Cells per second.
    float 速度 = 10;
    int 方向 = 0;
    bool 移动 = false;
    // Which castle of the board it is.
    int 编号 = 0;

    static void describe(engine::FieldList<castleMove>& f);

    void start() override;
    void fixedUpdate() override;

    void 同步();
};

} // namespace tovrel
