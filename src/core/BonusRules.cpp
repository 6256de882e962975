/*
 * Scales each source of the income multiplier to its share, adds the shares up and caps the sum.
 */
#include "core/BonusRules.h"

#include <algorithm>

namespace tovrel::BonusRules {

增益 计算(const 来源& s) {
    增益 g;
    g.满星猫增益 = static_cast<float>(s.满星猫) / 10.0f;
    g.拟态猫增益 = static_cast<float>(s.拟态猫) / 10.0f;
    float level = s.等级 / 10.0f;
    // From level 49 the level's share is its cap of 6 rather than 4.9.
    g.等级增益 = level >= 4.9f ? 6.0f : level;
    g.拟态收益 = 2.0f * static_cast<float>(s.拟态);
    // A tenth per day up to 6: 45 days give 4.5, 60 or more give 6.
    g.时间增益 = std::min(static_cast<float>(s.总游戏时间) / 10.0f, 6.0f);
    g.总收益 = std::min(g.等级增益 + g.拟态收益 + g.满星猫增益 + g.拟态猫增益 + g.时间增益 + s.系统增益 +
                            static_cast<float>(s.倍数),
                        kTotalCap);
    return g;
}

bool 可加倍数(float 系统增益) {
    return 系统增益 + 55 > 1;
}

} // namespace tovrel::BonusRules
