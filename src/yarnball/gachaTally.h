// The board's tally: what the player has won so far by kind, the last prize, the shots left and
// the board number. Nothing else in the game reads the won list, so this is where it shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/WorldText.h"

#include <string>
#include <vector>

namespace tovrel {

class gacha;

class gachaTally : public engine::ComponentOf<gachaTally> {
public:
    static constexpr const char* kTypeName = "gachaTally";

    engine::CompRef<gacha> 板;
    // One label per reward kind, in kind order.
    std::vector<engine::CompRef<engine::render::WorldText>> 数量;
    engine::CompRef<engine::render::WorldText> 最近, 轮次;
    // One pip per shot; a used shot shows the empty pip.
    std::vector<engine::NodeRef> 次数;
    std::string 满, 空;
    std::vector<std::string> 名称{"资源", "猫咪", "猫咪2", "猫娘", "核心"};

    static void describe(engine::FieldList<gachaTally>& f);
    void lateUpdate() override;

private:
    size_t shown_ = static_cast<size_t>(-1);
    int shots_ = -1, board_ = -1;
};

} // namespace tovrel
