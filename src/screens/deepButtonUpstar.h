// The evolve button on the evolution window's price page: held, it runs one evolve step at once and
// another each 1/60 s (at most one a frame); let go, the ring drains; leaving it only stops the steps.
#pragma once

#include "engine/ui/Graphic.h"

namespace tovrel {

class mUIScript;

class deepButtonUpstar : public engine::ComponentOf<deepButtonUpstar, engine::ui::PointerReceiver> {
public:
    static constexpr const char* kTypeName = "deepButtonUpstar";
    static constexpr float kRepeat = 0.0166666f;

    bool isPointerDown = false;
    bool 首次 = false;
    double timePressStarted = 0;

    static void describe(engine::FieldList<deepButtonUpstar>& f);
    void update() override;
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    void onPointerExit(const engine::PointerEvent&) override { isPointerDown = false; }
    // One evolve step, for a plain click.
    void dianji();
    // Clears the press, so a hold that completed the evolution starts nothing more.
    void 停止() { isPointerDown = 首次 = false; }

private:
    mUIScript* panel();
};

} // namespace tovrel
