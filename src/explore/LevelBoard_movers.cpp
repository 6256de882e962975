// The pieces that move with the hero's swipe: the rival catgirl, the enemies and the moving castles.
// Each step of a swipe moves every moving piece one cell, the one furthest ahead first, so pieces
// that slide together stay together and pack against the first fixed stop.
#include "explore/LevelBoard.h"

#include <algorithm>
#include <cstdlib>

namespace tovrel {
namespace {

constexpr int kBubble = 103, kWeapon = 106, kFood = 110;

int behindOf(int d) {
    return d == 左 ? 右 : d == 右 ? 左 : d == 上 ? 下 : 上;
}

bool adjacent(格 a, 格 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// How far ahead along d a cell lies: larger moves first.
int ahead(格 c, int d) {
    return d == 左 ? -c.x : d == 右 ? c.x : d == 上 ? -c.y : c.y;
}

} // namespace

bool LevelBoard::有移动() const {
    return 移动 || std::any_of(猫娘list.begin(), 猫娘list.end(), [](const 猫娘& r) { return r.移动; }) ||
           std::any_of(敌人list.begin(), 敌人list.end(), [](const 敌人& e) { return e.移动; }) ||
           std::any_of(城堡list.begin(), 城堡list.end(), [](const 城堡& c) { return c.移动; });
}

int LevelBoard::总资源() const {
    // Every collector's fish count toward the end, or a second rival's would keep the race open for ever.
    int total = 资源;
    for (const auto& r : 猫娘list)
        total += r.资源;
    return total;
}

bool LevelBoard::被占(格 c) const {
    return c == 主角 || !标签(c).empty();
}

void LevelBoard::开始其他(int d) {
    滑行方向_ = d;
    for (auto& r : 猫娘list) {
        if (r.移动) continue;
        // She pushes off a bubble behind her as the hero does.
        格 behind = next(r.位置, behindOf(d));
        if (inside(behind) && code(behind) == kBubble) 砖块在[static_cast<size_t>(index(behind))] = false;
        r.移动 = true;
    }
    // Every resting enemy and castle learns where this swipe leaves it before anything moves.
    for (auto& e : 敌人list)
        if (e.活着 && !e.移动) {
            e.target = 获取目标(d, e.位置, "敌人");
            e.移动 = !(e.target == e.位置);
        }
    for (auto& c : 城堡list)
        if (!c.移动) {
            c.target = 获取目标(d, c.位置, "移动城堡");
            c.移动 = !(c.target == c.位置);
        }
}

LevelBoard::一步 LevelBoard::前进() {
    一步 step;
    step.到达 = 主角;
    if (!有移动()) return step;
    // A portal loop would slide for ever; a swipe longer than any honest path ends where it is.
    if (++滑行步数_ > 4 * 宽 * 高 + 8) {
        if (移动) 停下(step);
        全部停下();
        return step;
    }
    移动其他(step);
    if (step.结局 != 结果::无) {
        // The level is decided: everything stops where it is.
        step.停下 = true;
        全部停下();
    }
    return step;
}

void LevelBoard::全部停下() {
    移动 = false;
    for (auto& r : 猫娘list)
        r.移动 = false;
    for (auto& e : 敌人list)
        e.移动 = false;
    for (auto& c : 城堡list)
        c.移动 = false;
}

void LevelBoard::移动其他(一步& step) {
    int d = 滑行方向_;
    // Kind 0 the hero, 1 a rival, 2 an enemy, 3 a castle; the index within its list.
    struct Mover {
        int kind;
        size_t i;
        int order;
    };
    std::vector<Mover> movers;
    if (移动) movers.push_back({0, 0, ahead(主角, d)});
    for (size_t i = 0; i < 猫娘list.size(); ++i)
        if (猫娘list[i].移动) movers.push_back({1, i, ahead(猫娘list[i].位置, d)});
    for (size_t i = 0; i < 敌人list.size(); ++i)
        if (敌人list[i].移动) movers.push_back({2, i, ahead(敌人list[i].位置, d)});
    for (size_t i = 0; i < 城堡list.size(); ++i)
        if (城堡list[i].移动) movers.push_back({3, i, ahead(城堡list[i].位置, d)});
    std::stable_sort(movers.begin(), movers.end(),
                     [](const Mover& a, const Mover& b) { return a.order > b.order; });
    for (const Mover& m : movers) {
        if (step.结局 != 结果::无) break;
        switch (m.kind) {
        case 0:
            主角前进(step);
            break;
        case 1:
            猫娘前进(猫娘list[m.i], step);
            break;
        case 2: {
            敌人& e = 敌人list[m.i];
            e.移动 = 滑向目标(e.位置, e.target, "敌人");
            break;
        }
        default: {
            城堡& c = 城堡list[m.i];
            c.移动 = 滑向目标(c.位置, c.target, "移动城堡");
            break;
        }
        }
        // Her contacts report through the hero's step, which the scene settles.
        if (m.kind == 1 && step.结局 == 结果::无 && type == 8 && 总资源() >= 资源数量 && 资源数量 > 0)
            step.结局 = 结果::成功;
    }
    if (step.结局 == 结果::无) 范围检查(step);
}

void LevelBoard::猫娘前进(猫娘& r, 一步& step) {
    int d = 滑行方向_;
    格 n = next(r.位置, d);
    if (!inside(n) || n == 主角 || 是否是碰撞体("猫娘", 标签(n))) {
        r.移动 = false;
        return;
    }
    bool 传送了 = false;
    传送(r.位置, n, 传送了);
    auto i = static_cast<size_t>(index(r.位置));
    // Her visits paint for the hero's goal too.
    if (type == 8 || (type == 1 && !已修改[i])) {
        已修改[i] = true;
        ++当前完成的块数;
        if (type == 1) step.结局 = 判断是否成功(false);
    }
    int v = code(r.位置);
    if (v == kWeapon && !已拾取[i]) {
        已拾取[i] = true;
        r.战力.攻击 += kWeaponAttack;
    }
    if (v == kFood && !已拾取[i]) {
        已拾取[i] = true;
        ++r.资源;
    }
}

void LevelBoard::传送(格& 位置, 格 at, bool& 传送了) {
    for (auto& p : 传送门list)
        if (p.位置 == 位置) p.占用 = false;
    位置 = at;
    for (auto& p : 传送门list) {
        if (!(p.位置 == at) || p.占用) continue;
        for (auto& q : 传送门list)
            // A partner with a piece standing on it cannot take another.
            if (q.id == p.id && q.index != p.index && !被占(q.位置)) {
                q.占用 = true;
                p.占用 = false;
                位置 = q.位置;
                传送了 = true;
                return;
            }
        return;
    }
}

bool LevelBoard::滑向目标(格& 位置, 格& target, std::string_view tag) {
    int d = 滑行方向_;
    格 n = next(位置, d);
    bool arrived = 位置 == target;
    if (!arrived && inside(n) && !(n == 主角 && tag != "主角") && !是否是碰撞体(tag, 标签(n))) {
        bool 传送了 = false;
        传送(位置, n, 传送了);
        // Through a portal the glide goes on from the partner, to a resting cell computed anew.
        if (传送了) target = 获取目标(d, 位置, tag);
        if (!(位置 == target)) return true;
        n = next(位置, d);
    }
    // At rest: a bubble right ahead bursts from the push, whether or not the glide got here.
    if (inside(n) && code(n) == kBubble) 砖块在[static_cast<size_t>(index(n))] = false;
    return false;
}

void LevelBoard::范围检查(一步& step) {
    // Without rules nothing catches and nothing is fought.
    if (type == 10) return;
    for (size_t i = 0; i < 敌人list.size(); ++i) {
        敌人& e = 敌人list[i];
        if (!e.活着) continue;
        if (!移动 && adjacent(e.位置, 主角)) {
            if (主角战力.攻击 > 0) {
                e.战力.血量 -= 战斗计算(主角战力, e.战力);
                --主角战力.攻击;
                step.击中 = static_cast<int>(i);
                if (e.战力.血量 > 0) continue;
                e.活着 = false;
                e.移动 = false;
                step.击败 = static_cast<int>(i);
                if (std::none_of(敌人list.begin(), 敌人list.end(), [](const 敌人& o) { return o.活着; })) {
                    step.结局 = 判断是否成功(true);
                    return;
                }
                continue;
            }
            // Caught once both stand still: sliding past a range is safe.
            if (!e.移动 && 主角战力.血量 > 0) {
                // A heart takes the capture instead, and the enemy that tried is knocked out.
                --主角战力.血量;
                e.活着 = false;
                step.击败 = static_cast<int>(i);
                if (std::none_of(敌人list.begin(), 敌人list.end(), [](const 敌人& o) { return o.活着; })) {
                    step.结局 = 判断是否成功(true);
                    return;
                }
                continue;
            }
            if (!e.移动) {
                step.结局 = 判断是否成功(false);
                if (step.结局 != 结果::无) return;
            }
        }
        // The rival never fights: a weapon only makes her safe, and a moving enemy catches her too.
        for (auto& r : 猫娘list) {
            if (r.死亡 || r.移动 || r.战力.攻击 > 0 || !adjacent(e.位置, r.位置)) continue;
            r.死亡 = true;
            step.猫娘被抓 = true;
            step.结局 = 判断是否成功(false);
            if (step.结局 != 结果::无) return;
        }
    }
}

} // namespace tovrel
