/*
 * Works out the match's numbers without keeping state; only the two charge functions change what
 * they are given.
 */
#include "yarnball/YarnballRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tovrel::YarnballRules {
namespace {

// Clamps before the cast, since converting an out-of-range double to int is undefined.
int clampToInt(double v) {
    return static_cast<int>(
        std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

int 奖励(bool 成功, int fenshu, int mbfenshu, int jsbeishu) {
    // With a percentage of 120, a score of 150 against a target of 100 pays 160.
    if (成功)
        return clampToInt(static_cast<double>(jsbeishu) / 100.0 * (static_cast<double>(fenshu) - mbfenshu) +
                          mbfenshu);
    double part = std::max(fenshu, 0) * static_cast<double>(kFailPercent) / 100.0;
    return clampToInt(std::min(part, static_cast<double>(std::max(mbfenshu, 0))));
}

int PK百分比(int jsbeishu, int 等级) {
    // Level 499 still multiplies by 1, level 500 by 2.
    return clampToInt(static_cast<double>(jsbeishu) * std::trunc(等级 / 50.0 / 10.0 + 1.0));
}

int 倒计时(float gameTime, float jiazaishijian, float elapsed, bool chaoshi) {
    if (std::trunc(jiazaishijian + gameTime - elapsed) <= 0) return 0;
    float phase = chaoshi ? gameTime : gameTime + jiazaishijian;
    return std::max(0, static_cast<int>(std::trunc(phase - elapsed)));
}

void 充能(std::array<float, 3>& shootXZ, float huifu) {
    // The cap is tested before adding, so a charge can end above it by up to huifu.
    for (float& c : shootXZ)
        if (c <= kRechargeCap) c += huifu;
}

bool 取弹(std::array<float, 3>& shootXZ) {
    for (float& c : shootXZ)
        if (c >= kReady) {
            c = 0;
            return true;
        }
    return false;
}

} // namespace tovrel::YarnballRules
