// The rules of a puzzle level on its grid: what stands in each cell, where a slide stops and what
// each cell does to the hero on the way. The scene animates what this decides, and the level checker
// searches over it, so a shipped level is proven on the very rules the player meets.
#pragma once

#include "explore/ExploreRecords.h"
#include "explore/LevelFile.h"

#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

class LevelBoard {
public:
    enum class 结果 { 无, 成功, 失败 };

    // What one step of a slide did, for the scene to show.
    struct 一步 {
        格 到达{};
        bool 传送 = false;     // arrived through a portal
        bool 停下 = false;     // the slide ended here
        bool 涂色 = false;     // this cell's ground was painted
        bool 武器 = false;     // a weapon was picked up here
        bool 资源 = false;     // food was picked up here
        int 击败 = -1;         // enemy defeated here (index into 敌人)
        int 击中 = -1;         // enemy struck here
        bool 猫娘被抓 = false; // the loss is the rival's capture, not the hero's
        结果 结局 = 结果::无;  // the report this step gave
    };

    struct 敌人 {
        格 位置{};
        战斗力 战力{1, 1, 0};
        bool 活着 = true;
        // Enemies and castles glide to the resting cell each swipe computes for them up front.
        bool 移动 = false;
        格 target{};
    };

    // The rival catgirl: a second slider on the same swipes, with her own pick-ups.
    struct 猫娘 {
        格 位置{};
        bool 移动 = false;
        战斗力 战力{};
        int 资源 = 0;
        bool 死亡 = false;
    };

    struct 城堡 {
        格 位置{};
        bool 移动 = false;
        格 target{};
    };

    struct 传送门 {
        格 位置{};
        int id = 0;    // the pair, 1 to 5
        int index = 0; // the row; partners must lie on different rows
        bool 占用 = false;
    };

    // Weapons add this much attack: the template's value.
    static constexpr int kWeaponAttack = 1;

    explicit LevelBoard(const LevelFile& file);

    // Which tags stop a mover tagged 主 when it slides (an empty tag blocks nothing).
    static bool 是否是碰撞体(std::string_view 主, std::string_view 次);
    // The cell next to 次 on the side a mover in direction d comes from; any other d gives 主.
    static 格 方向返回(int d, 格 主, 格 次);
    static int 战斗计算(战斗力 攻击方, 战斗力 防御方) { return 攻击方.攻击 - 防御方.防御; }
    // Where a mover tagged 主tag sliding from `from` in direction d comes to rest, assuming every movable
    // piece ahead slides the same way and packs against the first fixed stop; the grid's edge is such a
    // stop, so with nothing ahead the mover reaches the last cell inside the grid.
    格 获取目标(int d, 格 from, std::string_view 主tag) const;
    // The tag of what blocks movers in a cell ("" for nothing), the hero excluded.
    std::string_view 标签(格 c) const;

    // A cell's centre in the level root, before the root shifts by 中心偏移 to centre an even grid.
    engine::Vec2 格中心(格 c) const {
        return {static_cast<float>(-(宽 / 2) + c.x), static_cast<float>(高 / 2 - c.y)};
    }
    engine::Vec2 中心偏移() const { return {宽 % 2 == 0 ? 0.5f : 0.f, 高 % 2 == 0 ? -0.5f : 0.f}; }
    // The cell whose centre is nearest a point of the level root.
    格 最近格(engine::Vec2 p) const;

    bool inside(格 c) const { return c.x >= 0 && c.y >= 0 && c.x < 宽 && c.y < 高; }
    int index(格 c) const { return c.y * 宽 + c.x; }
    int code(格 c) const { return file_->cells[static_cast<size_t>(index(c))]; }
    static 格 next(格 c, int d);

    // Places the hero on one of the start candidates and paints its cell.
    void 放置主角(size_t candidate);
    // Starts the hero's slide; a bubble right behind it bursts as it pushes off.
    void 开始滑行(int d);
    // Moves the sliding hero one cell on, or ends the slide where the next cell blocks.
    一步 前进();
    // Runs a whole swipe (the checker and tests); false when it had to be cut short in a portal loop.
    bool 滑到底(int d, std::vector<一步>* steps = nullptr);
    // True while anything on the board still slides or glides.
    bool 有移动() const;
    // The rival the race and the rating read: the last one in the file.
    const 猫娘* 主猫娘() const { return 猫娘list.empty() ? nullptr : &猫娘list.back(); }
    // Every collector's total: the race ends when it reaches the food placed.
    int 总资源() const;

    const LevelFile& file() const { return *file_; }
    // The state a search tells apart positions by.
    std::string key() const;

    int 宽 = 0;
    int 高 = 0;
    int type = 0;
    std::vector<格> 起点;
    格 主角{};
    int 主角方向 = 0;
    bool 移动 = false;
    战斗力 主角战力{};
    int 资源 = 0;
    // Per cell: the ground is painted or covered (block.是否修改).
    std::vector<bool> 已修改;
    std::vector<bool> 已拾取;
    std::vector<bool> 砖块在;
    std::vector<敌人> 敌人list;
    std::vector<传送门> 传送门list;
    std::vector<猫娘> 猫娘list;
    std::vector<城堡> 城堡list;
    int 完成关卡数 = 0;
    int 当前完成的块数 = 0;
    int 资源数量 = 0;
    int 障碍数 = 0;

private:
    bool 可停留(格 c) const;
    void 涂色(格 c, 一步& step);
    void 拾取(格 c, 一步& step);
    void 停下(一步& step);
    结果 判断是否成功(bool 是否成功) const;
    // The moving pieces: started with the hero's swipe and moved a cell per step, front first.
    void 开始其他(int d);
    void 全部停下();
    void 主角前进(一步& step);
    void 移动其他(一步& step);
    void 猫娘前进(猫娘& r, 一步& step);
    bool 滑向目标(格& 位置, 格& target, std::string_view tag);
    void 传送(格& 位置, 格 at, bool& 传送了);
    void 范围检查(一步& step);
    bool 被占(格 c) const;
    int 滑行方向_ = 0;

    // Shared, so that a search can copy boards by the million.
    std::shared_ptr<const LevelFile> file_;
    int 滑行步数_ = 0;
};

} // namespace tovrel
