// The lottery panel's sounds, played by its clips' events at the moments the card moves.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class UImusic : public engine::ComponentOf<UImusic> {
public:
    static constexpr const char* kTypeName = "UImusic";

    void 休一声();
    void 打开抽奖();
    void 确定抽奖();
    void 抽奖中();
};

} // namespace tovrel
