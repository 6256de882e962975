// An expedition board's send button: a press sends one cat of the board's kind at once, and while
// held one more every 0.1 s.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class GameMain;

class deepButton : public engine::ComponentOf<deepButton> {
public:
    static constexpr const char* kTypeName = "deepButton";
    static constexpr float kRepeat = 0.1f;

    // The board, 1–5.
    int leixing = 0;
    engine::CompRef<GameMain> GM;
    bool isDown = false;
    bool isStart = true;
    float lastIsDownTime = 0;
    float delay = 0.2f;

    // "leixing"
    static void describe(engine::FieldList<deepButton>& f);
    void update() override;
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override { isDown = false; }
    void onPointerExit(const engine::PointerEvent&) override { isDown = false; }

    void dianji();
};

} // namespace tovrel
