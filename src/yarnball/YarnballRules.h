// The yarn-ball match's sums: the settlement pay, the PK percentage, the countdown shown and the
// charges' recharge, as pure functions so their edges can be tested as tables.
#pragma once

#include <array>

namespace tovrel::YarnballRules {

// Charges are ready at 1 and stop growing once past 1.03.
inline constexpr float kReady = 1.0f;
inline constexpr float kRechargeCap = 1.03f;
inline constexpr float kOvertime = 15.0f;
// Shots stop this long before the phase ends.
inline constexpr float kLastShots = 2.0f;
inline constexpr float kShotGap = 0.3f;
// The percentage a failure pays of the score it reached.
inline constexpr int kFailPercent = 2;

// What the settlement pays. A win pays the target and its percentage of what went beyond it; a
// failure pays two per cent of the score reached, and never more than the target, so it never pays
// more than the least win.
int 奖励(bool 成功, int fenshu, int mbfenshu, int jsbeishu);
// The PK settlement percentage: the orange cat's level multiplies it by whole steps of 500.
int PK百分比(int jsbeishu, int 等级);
// The whole seconds the countdown shows, never below 0.
int 倒计时(float gameTime, float jiazaishijian, float elapsed, bool chaoshi);
// One physics step of recharge; a charge below the cap grows by `huifu`.
void 充能(std::array<float, 3>& shootXZ, float huifu);
// Takes the first ready charge; false when none is ready (nothing changes then).
bool 取弹(std::array<float, 3>& shootXZ);

} // namespace tovrel::YarnballRules
