#include "field/chuzheng.h"

#include "engine/core/Node.h"

namespace tovrel {

void chuzheng::describe(engine::FieldList<chuzheng>& f) {
    f.field("isChuzheng", &chuzheng::isChuzheng, engine::kDumped);
}

void chuzheng::xuanzhong() {
    isChuzheng = true;
    刷新();
}

void chuzheng::quxiao() {
    isChuzheng = false;
    刷新();
}

void chuzheng::刷新() {
    // The pointer stays hidden either way: the board's button shows its own press.
    if (engine::Node* marker = node().findChild("zhibiao")) marker->setActive(false);
}

} // namespace tovrel
