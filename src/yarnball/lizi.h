// A trail particle, or the holder of a row of them ("kong"): it lives a few seconds, fades in its
// last moments and then removes itself (a holder takes its remaining particles with it).
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class shooterSystem;

class lizi : public engine::ComponentOf<lizi> {
public:
    static constexpr const char* kTypeName = "lizi";
    static constexpr float kHolderLife = 4.0f;
    static constexpr float kFadeTime = 0.4f;
    static constexpr float kFadeStep = 0.07f;

    float baseLife = 5.0f;
    float life = 0;

    // "baseLife"
    static void describe(engine::FieldList<lizi>& f);
    void start() override;
    void fixedUpdate() override;
    // Lowers the sprite's alpha once the particle is near its end.
    void fade();

    // A merge burst's holder waits here, hidden, at the end of its life instead of going.
    engine::CompRef<shooterSystem> 池;

private:
    float born_ = 0;
};

} // namespace tovrel
