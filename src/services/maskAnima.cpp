/*
 * Sets the hole's final width from 大小 and, when the leaving animation ends, reports to the
 * controller before hiding the node.
 */
#include "services/maskAnima.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace tovrel {

void maskAnima::describe(engine::FieldList<maskAnima>& f) {
    f.inherit<MaskAnimation>().field("大小", &maskAnima::大小, engine::kSceneData).ref(&maskAnima::gm);
}

// A 大小 outside 1 to 3 keeps the constructor's 0.02.
void maskAnima::start() {
    if (大小 == 1)
        初始值 = 0.02f;
    else if (大小 == 2)
        初始值 = 0.04f;
    else if (大小 == 3)
        初始值 = 0.06f;
}

void maskAnima::开始退出动画() {
    MaskAnimation::开始退出动画();
    if (engine::Node* child = node().findChild("GameObject")) child->setActive(false);
}

void maskAnima::leavingEnded() {
    // With no controller remembered, the node is just hidden.
    if (gm && markDone_) markDone_();
    node().setActive(false);
}

} // namespace tovrel
