// The ring a ball leaves where it hits something: it widens and turns, flashes in and fades out,
// and is gone once faded (a second at most). A ring with a launcher to go back to waits there,
// hidden, to be shown again at the next hit: a busy field leaves a dozen rings a step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"

namespace tovrel {

class shooterSystem;

class qiuCollision : public engine::ComponentOf<qiuCollision> {
public:
    static constexpr const char* kTypeName = "qiuCollision";
    static constexpr float kLife = 1.0f;
    // Seconds of flashing in before the ring fades.
    static constexpr float kFlash = 0.4f;

    static void describe(engine::FieldList<qiuCollision>& f);
    void start() override;
    void fixedUpdate() override;
    // Shows the ring afresh at a world point and turn in its parent, as a new one would start there.
    void again(engine::Vec3 at, float localDeg);

    engine::CompRef<shooterSystem> 池;

private:
    void begin();
    float born_ = 0;
    engine::Vec3 scale0_{1, 1, 1};
};

} // namespace tovrel
