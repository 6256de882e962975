// Small value records shared by the main controller, the roster and the save record.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/NodeRef.h"

#include <cstdint>

namespace tovrel {

// Cat kinds are coded 1 white … 5 yellow everywhere; arrays indexed by kind use code − 1.
inline constexpr int kKinds = 5;

// One cat in a roster list.
struct MaoXinXi {
    int type = 0;
    int style = 0;
    engine::NodeRef obj;
    bool isExe = false;
};

// The resource total; the number of cats is the roster's 猫总数().
struct ZHI {
    int64_t ziyuan = 0;
};

// A change to the resource total stops at the 64-bit limits; wrapping would turn a fortune into a debt.
inline int64_t 加到总数(int64_t total, int64_t delta) {
    int64_t out = 0;
    if (!__builtin_add_overflow(total, delta, &out)) return out;
    return delta > 0 ? INT64_MAX : INT64_MIN;
}

struct XiaoHao {
    int baimao = 0, lanmao = 0, heimao = 0, hongmao = 0, jumao = 0;
};

// A saved (stars, experience) pair waiting for the cat re-created in its place.
struct MaoExp {
    int 星级 = 0;
    int 经验 = 0;
    bool operator==(const MaoExp&) const = default;
};

// A cat away on an expedition.
struct CZMaoXinXi {
    MaoXinXi mao;
    int dian = 0;
    double overTime = 0;
    int type = 0;
};

// Manual expedition stays in seconds, by board.
struct ChuzhengXinXi {
    int youshang = 0, zuo = 0, you = 0, zuoxia = 0, youxia = 0;
};

// Exploration progress: the overall level and the levels cleared per rules type.
struct 探索关卡信息 {
    int 关卡等级 = 0;
    int 类型1 = 0, 类型2 = 0, 类型3 = 0, 类型4 = 0, 类型5 = 0, 类型6 = 0, 类型8 = 0, 类型9 = 0, 类型11 = 0;
    bool operator==(const 探索关卡信息&) const = default;
};

// A level identity: x = rules type, y = that type's cleared count.
struct 探索点 {
    int x = 0, y = 0;
    bool operator==(const 探索点&) const = default;
};

} // namespace tovrel
