// Small records every mover of a puzzle level shares.
#pragma once

namespace tovrel {

// Directions of every mover: 1 left (−x), 2 right (+x), 3 up (+y), 4 down (−y).
enum 方向 : int { 左 = 1, 右 = 2, 上 = 3, 下 = 4 };

struct 战斗力 {
    int 攻击 = 0;
    int 血量 = 0;
    int 防御 = 0;
};

// A cell of the grid by column (from the left) and row (from the top).
struct 格 {
    int x = 0;
    int y = 0;
    friend bool operator==(格, 格) = default;
};

} // namespace tovrel
