// A hold-to-repeat button (the orange cat's feed button): an event on press, one every
// `durationThreshold` seconds while held (at most one a frame), one on release or leaving.
#pragma once

#include "core/FieldPieces.h"

#include "engine/core/BoundCall.h"

#include <vector>

namespace tovrel {

class jumaoshiyong : public engine::ComponentOf<jumaoshiyong, jumaoshiyongBase> {
public:
    static constexpr const char* kTypeName = "jumaoshiyong";

    std::vector<engine::BoundCall> onLongPress, onClick, exitClick, enterClick;
    bool isPointerDown = false;
    bool longPressTriggered = false;
    float timePressStarted = 0;

    static void describe(engine::FieldList<jumaoshiyong>& f);
    void start() override { durationThreshold = 0.015f; }
    void update() override;

    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override { release(); }
    void onPointerExit(const engine::PointerEvent&) override { release(); }
    void onPointerClick(const engine::PointerEvent&) override;

private:
    void release();
    void fire(const std::vector<engine::BoundCall>& calls);
};

} // namespace tovrel
