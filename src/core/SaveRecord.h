// The main save record "MaoXinxi" as plain values: written member by member in a fixed order,
// and read member by member over the current values, so that one bad member costs only itself.
#pragma once

#include "core/RosterRecords.h"
#include "core/RosterRules.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tovrel {

struct SaveRecord {
    // A kind's counts: x catgirls, y cats, z away on an expedition.
    struct Counts {
        int x = 0, y = 0, z = 0;
        bool operator==(const Counts&) const = default;
    };
    // More cats of one kind than the roster ever holds: a damaged count.
    static constexpr int kMostCatsPerKind = RosterRules::kMostCats;

    int growUp = 0;
    int 拟态 = 0;
    int64_t ziyuan = 0;
    int isOnePlay = 1;
    int gameTime = 0;
    int gameSize = 1;
    int 总游戏时间 = 0;
    int 分数时间 = 0;
    int 限制广告 = 6;
    int curCZsize = 0;
    int chaoCZsize = 0;
    int pkSize = 3;
    int 猫数量 = 0;
    int 资源数量 = 0;
    int 等级判断 = 0;
    int 总游戏时间判断 = 0;
    int 拟态判断 = 0;
    int 拟态猫判断 = 0;
    int 广告次数 = 0;
    int 广告数量 = 0;
    int 停止移动 = 0;
    int tishi0 = 0;
    int tishi1 = 0;
    int 自动 = 0;
    int 主界面指引 = 0;
    int 弹球指引 = 0;
    int 每日赠送 = 4;
    int 第一次自动 = 0;
    int 每日抽奖次数 = 5;
    int 每日抽奖第一次 = 1;
    // Automatic expedition per kind, white … yellow.
    std::array<bool, kKinds> 自动出征{};
    int 上次关闭分钟 = 0;
    int 倍数 = 0;
    int 倍数天数 = 0;
    std::array<Counts, kKinds> counts{};
    探索关卡信息 关卡进度{};
    // Minutes since year 1: past 32 bits in a few thousand years, or on a clock set far ahead.
    int64_t outline = 0;
    // Per kind, the pairs in the order the cats are re-created.
    std::array<std::vector<MaoExp>, kKinds> exp{};
    // Read but never written: the yarn-ball effects switch.
    std::optional<int> xiaoguo;

    nlohmann::ordered_json toJson() const;

    struct ReadReport {
        bool present = false;              // false: no "growUp", so the defaults of a new record apply
        std::vector<std::string> rejected; // members of the wrong type or out of range, left unchanged
    };
    // Reads a parsed record over the values already here. The experience pairs found are appended.
    ReadReport read(const nlohmann::json& doc);
};

} // namespace tovrel
