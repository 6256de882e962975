/*
 * Rocks its node by a small turn each tick and reverses when the tilt reaches the limit. type
 * holds the direction between ticks, and the effect child is turned the opposite way.
 */
#include "field/RotationSelf.h"

#include "engine/core/Node.h"

namespace tovrel {
namespace {

void turn(engine::Node& n, float deg) {
    n.setLocalRotationDeg(n.localRotationDeg() + deg);
}

} // namespace

void RotationSelf::describe(engine::FieldList<RotationSelf>& f) {
    f.field("rotationNum", &RotationSelf::rotationNum, engine::kSceneData)
        .field("MaxNum", &RotationSelf::MaxNum, engine::kSceneData);
}

void RotationSelf::fixedUpdate() {
    if (!isRun) return;
    engine::Node& self = node();
    engine::Node* fx = self.findChild("shengjixiaoguo");
    // This is the quaternion's z part, not degrees, and it slightly skews the step: at 0.2 with
    // rotationNum 2.5 the node turns 2.7 one way or −2.3 the other.
    float q = self.localRotation().z;
    if (type == 0) {
        turn(self, q + rotationNum);
        if (fx) turn(*fx, self.localRotation().z - rotationNum);
        if (self.worldRotation().z >= MaxNum) type = 1;
    } else {
        if (fx) turn(*fx, q + rotationNum);
        turn(self, q - rotationNum);
        if (self.worldRotation().z <= -MaxNum) type = 0;
    }
}

void RotationSelf::closeRotation() {
    // type is kept, so rocking resumes in the direction it had.
    node().setLocalRotation(engine::Quat::identity());
    isRun = false;
}

} // namespace tovrel
