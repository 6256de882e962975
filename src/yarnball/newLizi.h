// A sparkle emitter: from 0.8 s after it starts, one tinted, shrunken copy of its particle every
// physics step at its own place (the particles remove themselves).
#pragma once

#include "engine/core/Component.h"

namespace tovrel {

class newLizi : public engine::ComponentOf<newLizi> {
public:
    static constexpr const char* kTypeName = "newLizi";
    static constexpr float kDelay = 0.8f;

    engine::NodeRef lizi;

    // "lizi": path of the particle template
    static void describe(engine::FieldList<newLizi>& f);
    void start() override;
    void fixedUpdate() override;

private:
    float born_ = 0;
};

} // namespace tovrel
