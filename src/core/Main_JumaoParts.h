// What the files of the roster controller share: the windows' close catchers, the refusal texts and
// the small steps on a cat's item and touch areas. Only Main_Jumao's own files include this.
#pragma once

#include "core/MaoMoveBase.h"
#include "core/RosterRecords.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

#include <string>

namespace tovrel::Main_JumaoParts {

// The close catchers: each is active exactly while its window is open.
inline constexpr const char* kPromptCloser = "Main_t/Main/Canvas/tishichuangkouguanbi";
inline constexpr const char* kRewardCloser = "Main_t/Main/Canvas/奖励窗口关闭";
inline constexpr const char* kAwardCloser = "Main_t/Main/Canvas/jangliguangbi";
inline constexpr const char* kBonusCloser = "Main_t/Main/Canvas/增益窗口关闭";

inline constexpr const char* kFull = "已达到最大上限, 请选择升级猫咪！";

inline MaoMoveBase* moveOf(const MaoXinXi& item) {
    return item.obj ? item.obj->getComponent<MaoMoveBase>() : nullptr;
}

inline void setColliders(engine::Node& cat, bool on) {
    for (auto* c : cat.getComponents<engine::physics::BoxCollider2D>())
        c->setEnabled(on);
}

inline std::string shortOfText(int n, bool trailingSpace) {
    return "资源不足了喵~, 是否观看广告以获得 " + std::to_string(n) + " 资源？" + (trailingSpace ? " " : "");
}

} // namespace tovrel::Main_JumaoParts
