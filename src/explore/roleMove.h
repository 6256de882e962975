// The hero of a puzzle level: a swipe (or an arrow key / WASD on the desktop) sends it sliding one
// way until something stops it. The level's board decides each cell of the slide; this component
// glides the cat there and has the level show what the cell did.
#pragma once

#include "engine/core/Component.h"
#include "explore/ExploreRecords.h"
#include "explore/LevelBoard.h"

#include <optional>

namespace tovrel {

class LevelManager;

class roleMove : public engine::ComponentOf<roleMove> {
public:
    static constexpr const char* kTypeName = "roleMove";

    engine::CompRef<LevelManager> 关卡管理;
    // Cells per second.
    float 速度 = 10;
    int 方向 = 0;
    bool 移动 = false;
    战斗力 战力{};
    int 资源 = 0;
    engine::NodeRef 资源数量;
    engine::NodeRef 剑;
    engine::Vec3 target{-999, -999, 0};
    engine::Vec2 按下的位置{};
    // The painted-ground sprite.
    std::string met = "sprites/explore/ground_painted";

    static void describe(engine::FieldList<roleMove>& f);

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void 上移() { 开始(上); }
    void 下移() { 开始(下); }
    void 左移() { 开始(左); }
    void 右移() { 开始(右); }
    void 移动结束();
    void 改变朝向(int dic);
    void 播放成功动画();
    void 播放失败动画();

private:
    void 开始(int d);
    void 下一格();
    std::optional<LevelBoard::一步> 当前步_;
    bool 传送中_ = false;
    bool 按下可用_ = false;
    engine::Vec3 门口_{};
};

} // namespace tovrel
