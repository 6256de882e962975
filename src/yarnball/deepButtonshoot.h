// The fire button: held, it fires at once and then every 0.36666 s; a tap fires once. The
// launcher's own shot gap and charges still decide what leaves it.
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class shooterSystem;

class deepButtonshoot : public engine::ComponentOf<deepButtonshoot> {
public:
    static constexpr const char* kTypeName = "deepButtonshoot";
    static constexpr float kRepeat = 0.36666f;

    engine::NodeRef mao;
    bool down = false;
    float downTime = 0;
    bool 首发 = false;

    // "mao": path of the player's launcher
    static void describe(engine::FieldList<deepButtonshoot>& f);
    void update() override;
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    void onPointerExit(const engine::PointerEvent&) override;
    void onPointerClick(const engine::PointerEvent&) override;
    void dianji();

private:
    shooterSystem* launcher();
};

} // namespace tovrel
