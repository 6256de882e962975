// The income multiplier's figures as the bonus window shows them: each source with its cap, and
// the total capped at 66. The extra multiplier bought by video adds 10 and decays over three days.
#pragma once

namespace tovrel::BonusRules {

inline constexpr float kTotalCap = 66.0f;
inline constexpr int kExtraStep = 10;
inline constexpr int kExtraDays = 3;

struct 增益 {
    float 满星猫增益 = 0;
    float 拟态猫增益 = 0;
    float 等级增益 = 0;
    float 拟态收益 = 0;
    float 时间增益 = 0;
    float 总收益 = 0;
    bool operator==(const 增益&) const = default;
};

struct 来源 {
    int 满星猫 = 0;     // cats with exactly full stars
    int 拟态猫 = 0;     // catgirls among the small cats
    float 等级 = 0;     // the orange cat's level
    int 拟态 = 0;       // the orange cat's form
    int 总游戏时间 = 0; // days played
    float 系统增益 = 0;
    int 倍数 = 0; // the extra multiplier
};

增益 计算(const 来源& s);
// Whether the window still offers the extra multiplier by video.
bool 可加倍数(float 系统增益);

} // namespace tovrel::BonusRules
