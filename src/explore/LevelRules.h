// The sums of a puzzle level's rules types: limits, star thresholds, goal texts and music, the
// rating and the reward. Pure, so the level manager, the checker and the tests agree on them.
#pragma once

#include "core/RosterRecords.h"
#include "services/SoundName.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tovrel {

class LevelRules {
public:
    static constexpr int kNoLimit = -10000;

    struct 类型规则 {
        int 时间 = kNoLimit; // seconds at the start
        bool 倒计时 = false; // whether the seconds count down
        int 步数 = kNoLimit; // moves at the start
        int 星级1 = 0, 星级2 = 0, 星级3 = 0;
        SoundName 音乐 = SoundName::目标;
        const char* 目标 = "";
        bool 仅显示星级 = false; // the resource race rates by its totals instead
    };

    // nullopt for the types without rules (7, 10 and any other).
    static std::optional<类型规则> 规则(int type);
    // Stars for the value the type rates (time or moves left) against its thresholds.
    static int 星级(const 类型规则& r, int value);
    // The resource race: hero's h against the rival's c; nullopt keeps the previous rating.
    static std::optional<int> 资源星级(int h, int c);
    // The multiplier in percent for 0 to 3 stars: 100, 120, 150, 200.
    static int 倍数百分比(int 星级);
    static int 最终奖励(int 关卡奖励, int 星级, bool 复活三倍);
    // The level's resource total: whole below 1001, thousands with "K" above.
    static std::string 金币显示(int64_t num);
    // The progress counter a rules type advances; types without their own share 类型1.
    static int 探索关卡信息::*计数字段(int type);
    // True for the types where a time limit is watched.
    static bool 计时(int type);
};

} // namespace tovrel
