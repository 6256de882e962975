/*
 * Turns a level's cell codes into live state and moves the hero over it a cell at a time. The
 * constructor sorts the codes into lists and per-cell flags; a swipe then begins in 开始滑行, advances
 * through 主角前进 and ends in 停下 or with an outcome. What a step did is gathered in one 一步, where
 * painting, food and stopping set 结局 only while it is still 无. 标签 and 是否是碰撞体 together decide what
 * blocks, both for stepping and for the resting cells 获取目标 works out ahead.
 */
#include "explore/LevelBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tovrel {
namespace {

bool isObstacle(int code) {
    return code >= 6 && code <= 35;
}
bool isPortal(int code) {
    return code == 104 || code == 105 || (code >= 111 && code <= 113);
}
// Valid only for codes that isPortal accepts: 104 and 105 give pairs 1 and 2, and 111 to 113 give
// 3 to 5.
int portalPair(int code) {
    return code == 104 ? 1 : code == 105 ? 2 : code - 108;
}

constexpr int kGoal = 101, kEnemy = 102, kBubble = 103, kWeapon = 106, kRival = 107, kCastle = 108,
              kBox = 109, kFood = 110, kHeroStart = 100, kLife = 114;

int opposite(int d) {
    switch (d) {
    case 左:
        return 右;
    case 右:
        return 左;
    case 上:
        return 下;
    case 下:
        return 上;
    default:
        return 0;
    }
}

} // namespace

LevelBoard::LevelBoard(const LevelFile& file)
    : 宽(file.宽), 高(file.高), type(file.type), file_(std::make_shared<const LevelFile>(file)) {
    size_t n = file_->cells.size();
    已修改.assign(n, false);
    已拾取.assign(n, false);
    砖块在.assign(n, false);
    // Cells are read row by row, so start candidates and pieces are listed from top left to bottom
    // right. The last rival in the list is thus the lowest one, and the rightmost in her row.
    for (int y = 0; y < 高; ++y)
        for (int x = 0; x < 宽; ++x) {
            格 c{x, y};
            int v = code(c);
            if (isObstacle(v)) {
                // Obstacles count as covered from the start, so painting never adds them to the
                // tally.
                已修改[static_cast<size_t>(index(c))] = true;
                ++障碍数;
            }
            if (v == kHeroStart) 起点.push_back(c);
            if (v == kEnemy) 敌人list.push_back({c});
            if (v == kRival) 猫娘list.push_back({c});
            if (v == kCastle) 城堡list.push_back({c});
            if (v == kBubble) 砖块在[static_cast<size_t>(index(c))] = true;
            if (v == kFood) ++资源数量;
            if (isPortal(v)) 传送门list.push_back({c, portalPair(v), y});
        }
    // The number of cells to paint: a grid of 5 by 4 with 3 obstacles needs 17.
    完成关卡数 = 宽 * 高 - 障碍数;
}

bool LevelBoard::是否是碰撞体(std::string_view 主, std::string_view 次) {
    static constexpr std::array<std::string_view, 6> kBlockers = {"障碍", "敌人",         "移动城堡",
                                                                  "猫娘", "不稳定的砖块", "箱子"};
    bool common = std::find(kBlockers.begin(), kBlockers.end(), 次) != kBlockers.end();
    if (主 == "主角") return common;
    // The hero's tag is no common blocker, so it stops the other movers but not the hero's own
    // slide.
    if (主 == "猫娘" || 主 == "敌人" || 主 == "移动城堡") return common || 次 == "主角";
    return false;
}

格 LevelBoard::方向返回(int d, 格 主, 格 次) {
    // Grid rows grow downward, so "up" is one row less.
    switch (d) {
    case 左:
        return {次.x + 1, 次.y};
    case 右:
        return {次.x - 1, 次.y};
    case 上:
        return {次.x, 次.y + 1};
    case 下:
        return {次.x, 次.y - 1};
    default:
        return 主;
    }
}

格 LevelBoard::next(格 c, int d) {
    switch (d) {
    case 左:
        return {c.x - 1, c.y};
    case 右:
        return {c.x + 1, c.y};
    case 上:
        return {c.x, c.y - 1};
    case 下:
        return {c.x, c.y + 1};
    default:
        return c;
    }
}

// Cell codes never change, so a burst bubble is told by its flag and its cell then reads like open
// ground. Moving pieces are matched by position, not by the code they started on, and a defeated
// enemy no longer blocks.
std::string_view LevelBoard::标签(格 c) const {
    if (!inside(c)) return "";
    int v = code(c);
    if (isObstacle(v)) return "障碍";
    if (v == kBubble && 砖块在[static_cast<size_t>(index(c))]) return "不稳定的砖块";
    if (v == kBox) return "箱子";
    // The moving pieces stand wherever their last glide left them.
    for (const auto& e : 敌人list)
        if (e.活着 && e.位置 == c) return "敌人";
    for (const auto& r : 猫娘list)
        if (r.位置 == c) return "猫娘";
    for (const auto& k : 城堡list)
        if (k.位置 == c) return "移动城堡";
    return "";
}

格 LevelBoard::获取目标(int d, 格 from, std::string_view 主tag) const {
    // next returns the same cell for an unknown direction, so the scan below would never advance.
    if (d < 左 || d > 下) return from;
    std::optional<格> nearest;
    int gaps = 0;
    格 previous{};
    for (格 c = next(from, d);; c = next(c, d)) {
        bool edge = !inside(c);
        std::string_view tag = edge ? "障碍" : 标签(c);
        // 标签 leaves the hero out, so he is put in here for the other movers.
        if (!edge && c == 主角 && 主tag != "主角") tag = "主角";
        // The edge counts whatever the mover's tag, so the scan always ends and nearest is always
        // set by then.
        if (!edge && !是否是碰撞体(主tag, tag)) continue;
        if (!nearest) {
            nearest = c;
        } else {
            // Counts the empty cells between two pieces. A mover at column 0 going right, with a
            // castle at 3 and an obstacle at 6, finds 2: it would rest at 2 beside the castle, and
            // moves on to 4 as the castle goes to 5.
            int distance = std::abs(c.x - previous.x) + std::abs(c.y - previous.y);
            if (distance > 1) gaps += distance - 1;
        }
        previous = c;
        if (tag == "障碍" || tag == "不稳定的砖块") break;
    }
    // One cell back toward the mover, then forward past the empty cells the pieces ahead will fill.
    格 back = 方向返回(d, from, *nearest);
    for (int i = 0; i < gaps; ++i)
        back = next(back, d);
    return back;
}

// The inverse of 格中心, with the same whole-number halves: at width 7, x −1.4 becomes 1.6 and rounds
// to column 2. The result is not clamped and may lie outside the grid.
格 LevelBoard::最近格(engine::Vec2 p) const {
    return {static_cast<int>(std::lround(p.x + static_cast<float>(宽 / 2))),
            static_cast<int>(std::lround(static_cast<float>(高 / 2) - p.y))};
}

bool LevelBoard::可停留(格 c) const {
    return inside(c) && !是否是碰撞体("主角", 标签(c));
}

// A candidate out of range leaves the hero where he was and paints that cell. Whatever outcome
// this first paint gives is dropped with the ignored step.
void LevelBoard::放置主角(size_t candidate) {
    if (candidate < 起点.size()) 主角 = 起点[candidate];
    一步 ignored;
    涂色(主角, ignored);
    // The rival touches her own ground at the start as well.
    for (const auto& r : 猫娘list)
        涂色(r.位置, ignored);
}

void LevelBoard::开始滑行(int d) {
    if (d < 左 || d > 下) return;
    格 behind = next(主角, opposite(d));
    if (inside(behind) && code(behind) == kBubble) 砖块在[static_cast<size_t>(index(behind))] = false;
    主角方向 = d;
    移动 = true;
    滑行步数_ = 0;
    // Comes last, so the other pieces start on a board where the burst bubble no longer blocks.
    开始其他(d);
}

void LevelBoard::主角前进(一步& step) {
    格 n = next(主角, 主角方向);
    if (!可停留(n)) {
        停下(step);
        return;
    }
    // The portal is freed before the hero moves, while his position still matches it.
    for (auto& p : 传送门list)
        if (p.位置 == 主角) p.占用 = false;
    主角 = n;
    step.到达 = n;
    涂色(n, step);
    拾取(n, step);
    // A portal is tried only after its own cell has been painted and searched, and not once that
    // has decided the level. With the partner blocked the hero stays on this cell and slides on.
    if (step.结局 == 结果::无 && type != 10)
        for (auto& p : 传送门list) {
            if (!(p.位置 == n) || p.占用) continue;
            for (auto& q : 传送门list)
                if (q.id == p.id && q.index != p.index && !被占(q.位置)) {
                    q.占用 = true;
                    p.占用 = false;
                    // The direction is kept: entering at row 2 while going right and leaving at
                    // column 1 of row 6, the hero next tries column 2 of row 6.
                    主角 = q.位置;
                    step.到达 = q.位置;
                    step.传送 = true;
                    涂色(q.位置, step);
                    拾取(q.位置, step);
                    break;
                }
            break;
        }
    if (step.结局 != 结果::无) {
        移动 = false;
        step.停下 = true;
    }
}

void LevelBoard::涂色(格 c, 一步& step) {
    if (type == 10) return;
    auto i = static_cast<size_t>(index(c));
    // Type 1 counts a cell once, type 8 counts each visit, and other types count nothing. Crossing
    // one cell twice adds 1 in type 1 and 2 in type 8.
    if ((已修改[i] || type != 1) && type != 8) return;
    已修改[i] = true;
    ++当前完成的块数;
    step.涂色 = true;
    if (type == 1 && step.结局 == 结果::无) step.结局 = 判断是否成功(false);
}

void LevelBoard::拾取(格 c, 一步& step) {
    auto i = static_cast<size_t>(index(c));
    int v = code(c);
    if (v == kWeapon && !已拾取[i]) {
        已拾取[i] = true;
        主角战力.攻击 += kWeaponAttack;
        step.武器 = true;
    }
    if (v == kLife && !已拾取[i] && type != 10) {
        已拾取[i] = true;
        ++主角战力.血量;
    }
    if (type == 10 || v != kFood || 已拾取[i]) return;
    已拾取[i] = true;
    ++资源;
    step.资源 = true;
    // Checked only when food has just been taken, so a level without food is not won by this rule.
    // The total is shared: with 5 placed, 3 for the hero and 2 for the rival end it.
    if (总资源() >= 资源数量 && step.结局 == 结果::无) step.结局 = 结果::成功;
}

void LevelBoard::停下(一步& step) {
    移动 = false;
    step.停下 = true;
    if (type == 10 || step.结局 != 结果::无) return;
    static constexpr std::array kGoalTypes = {2, 3, 5, 6, 9, 11};
    // The goal counts only where a slide ends; passing over it does nothing.
    if (code(主角) == kGoal && std::find(kGoalTypes.begin(), kGoalTypes.end(), type) != kGoalTypes.end()) {
        step.结局 = 判断是否成功(true);
        return;
    }
}

LevelBoard::结果 LevelBoard::判断是否成功(bool 是否成功) const {
    switch (type) {
    case 1:
        // With 17 cells to paint, 16 leave the level open and the 17th wins it, whatever the
        // argument.
        return 当前完成的块数 >= 完成关卡数 ? 结果::成功 : 结果::无;
    case 2:
        return 结果::成功;
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
        return 是否成功 ? 结果::成功 : 结果::失败;
    default:
        return 结果::无;
    }
}

bool LevelBoard::滑到底(int d, std::vector<一步>* steps) {
    开始滑行(d);
    // Portals can send a slide round in a loop, so the calls are capped. A 5 by 5 grid allows 116,
    // and a count above 108 is reported as cut short.
    int guard = 4 * 宽 * 高 + 16;
    while (有移动() && guard-- > 0) {
        一步 s = 前进();
        if (steps) steps->push_back(s);
    }
    return 滑行步数_ <= 4 * 宽 * 高 + 8;
}

// Holds neither direction nor movement, so it tells positions apart only between swipes. Nothing
// separates the fields, so keys compare only between boards of the same level.
std::string LevelBoard::key() const {
    std::string k;
    k.reserve(已修改.size() + 16);
    // Two bytes each: a grid of up to 1001 cells has columns and rows past 255.
    auto put = [&k](int v) {
        // Low byte first: 300 is stored as 44 and 1.
        k += static_cast<char>(v & 0xff);
        k += static_cast<char>((v >> 8) & 0xff);
    };
    for (int v : {主角.x, 主角.y, 主角战力.攻击, 主角战力.血量, 资源})
        put(v);
    // Painting decides only the painting type, so elsewhere it must not split positions.
    bool painting = type == 1;
    for (size_t i = 0; i < 已修改.size(); ++i)
        k += static_cast<char>((painting && 已修改[i] ? 1 : 0) | (已拾取[i] ? 2 : 0) | (砖块在[i] ? 4 : 0));
    for (const auto& e : 敌人list)
        k += static_cast<char>(e.活着 ? e.战力.血量 + 1 : 0);
    for (const auto& p : 传送门list)
        k += p.占用 ? '1' : '0';
    for (const auto& e : 敌人list)
        for (int v : {e.位置.x, e.位置.y})
            put(v);
    for (const auto& r : 猫娘list)
        for (int v : {r.位置.x, r.位置.y, r.战力.攻击, r.资源, r.死亡 ? 1 : 0})
            put(v);
    for (const auto& c : 城堡list)
        for (int v : {c.位置.x, c.位置.y})
            put(v);
    return k;
}

} // namespace tovrel
