/*
 * Keeps the per-type numbers of a level in one table and derives ratings, rewards and display text
 * from them. Callers fetch a row with 规则 and pass it to 星级 together with the value left over; the
 * resource race compares two totals instead. The star count then selects the percentage that 最终奖励
 * applies. Nothing here holds state, so the functions can be called in any order.
 */
#include "explore/LevelRules.h"

#include <utility>

namespace tovrel {

namespace {

// A rules type's value from its row; types without a row take the fallback.
template <class V, size_t N> V byType(int type, const std::pair<int, V> (&rows)[N], V fallback) {
    for (const auto& [key, value] : rows)
        if (key == type) return value;
    return fallback;
}

} // namespace

std::optional<LevelRules::类型规则> LevelRules::规则(int type) {
    static const char* const kExplore = "猫咪们初到此地, 对于未知领域十分好奇, 探索整个区域, 经过所有路径！";
    static const char* const kGoal = "道路十分相似, 停留到目标地点完成任务, 猫咪不会在中途停下来！";
    static const char* const kChase = "猫咪遭遇敌人, 千万不要出现在敌人前后左右的位置！";
    static const char* const kWeapon = "小心了, 获取武器打败敌人！";
    static const char* const kBubble = "迷幻的森林里飘忽着气泡, 利用气泡到达目的地！";
    static const char* const kRace = "在丛林中偶遇猫娘 <洛洛>, 和她比试比试, 谁获得的资源更多吧！ "
                                     "比对方获得资源更多, 会获得更高的评分哦~";
    static const char* const kPortal = "异次元空间开启, 似乎可以传送到另一个位置！";
    // Type 4 carries 30 seconds with the countdown off, so 计时 is false for it although its time is
    // set.
    static const std::pair<int, std::optional<类型规则>> kRows[] = {
        {1, 类型规则{30, true, kNoLimit, 6, 12, 20, SoundName::目标, kExplore}},
        {2, 类型规则{kNoLimit, false, 25, 3, 10, 15, SoundName::探索, kGoal}},
        {3, 类型规则{30, true, kNoLimit, 6, 12, 20, SoundName::追逐战, kChase}},
        {4, 类型规则{30, false, kNoLimit, 6, 12, 20, SoundName::追逐战, kWeapon}},
        {5, 类型规则{kNoLimit, false, 25, 3, 10, 15, SoundName::气泡, kBubble}},
        {6, 类型规则{30, true, kNoLimit, 6, 12, 20, SoundName::移动城市, kChase}},
        {8, 类型规则{kNoLimit, false, 100, 10, 25, 50, SoundName::资源, kRace, true}},
        {9, 类型规则{kNoLimit, false, 25, 3, 10, 15, SoundName::传送, kPortal}},
        {11, 类型规则{60, true, kNoLimit, 10, 20, 30, SoundName::boss战, kChase}},
    };
    return byType(type, kRows, std::optional<类型规则>());
}

int LevelRules::星级(const 类型规则& r, int value) {
    // The highest threshold is tested first. With type 1's 6, 12 and 20, a value of 12 gives two
    // stars and 5 gives none.
    if (value >= r.星级3) return 3;
    if (value >= r.星级2) return 2;
    if (value >= r.星级1) return 1;
    return 0;
}

std::optional<int> LevelRules::资源星级(int h, int c) {
    // A tie or a deficit ends here, including 0 against 0, so the zero check that follows means
    // the hero has something and the rival nothing. That check also keeps the division from
    // dividing by zero.
    if (h - c <= 0) return 0;
    if (c == 0) return 3;
    double ratio = static_cast<double>(h) / c;
    // The bands leave gaps on purpose: a value between them keeps the rating it had.
    if (ratio > 1.5) return 3;
    // 14 against 10 is 1.4 and gives two stars, 12 against 10 gives one, while 15 against 10 is
    // exactly 1.5 and matches no band.
    if (ratio > 1.3 && ratio < 1.5) return 2;
    if (ratio > 1.1 && ratio < 1.25) return 1;
    if (ratio < 1.1) return 0;
    return std::nullopt;
}

int LevelRules::倍数百分比(int 星级) {
    static constexpr std::pair<int, int> kRows[] = {{1, 120}, {2, 150}, {3, 200}};
    return byType(星级, kRows, 100);
}

int LevelRules::最终奖励(int 关卡奖励, int 星级, bool 复活三倍) {
    // The product is formed in 64 bits and the fraction dropped before tripling: 33 at one star is
    // 39, and tripled 117.
    int64_t paid = static_cast<int64_t>(关卡奖励) * 倍数百分比(星级) / 100;
    if (复活三倍) paid *= 3;
    return static_cast<int>(paid);
}

std::string LevelRules::金币显示(int64_t num) {
    // The thousands are cut, not rounded: 1000 stays "1000", while 1001 and 1999 both show "1K".
    if (num <= 1000) return std::to_string(num);
    return std::to_string(num / 1000) + "K";
}

int 探索关卡信息::*LevelRules::计数字段(int type) {
    using I = 探索关卡信息;
    static constexpr std::pair<int, int I::*> kRows[] = {{2, &I::类型2}, {3, &I::类型3},  {4, &I::类型4},
                                                         {5, &I::类型5}, {6, &I::类型6},  {8, &I::类型8},
                                                         {9, &I::类型9}, {11, &I::类型11}};
    return byType(type, kRows, &I::类型1);
}

bool LevelRules::计时(int type) {
    auto r = 规则(type);
    return r && r->倒计时;
}

} // namespace tovrel
