// Taps on the expedition boards: a release over a board "上", "右下", "左下", "右" or "左" switches
// that board's automatic sending on or off. It sits with the main screen's nodes, so it stops while
// the main screen is hidden behind a puzzle level.
#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace tovrel {

class GameMain;

class zhipaiDianji : public engine::ComponentOf<zhipaiDianji> {
public:
    static constexpr const char* kTypeName = "zhipaiDianji";

    engine::CompRef<GameMain> GM;

    static void describe(engine::FieldList<zhipaiDianji>& f);
    void update() override;

    // The board (1–5) a node of this name is, or 0.
    static int 牌号(std::string_view name);
};

} // namespace tovrel
