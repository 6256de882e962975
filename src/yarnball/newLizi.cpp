/*
 * Emits particles by copying a template node: the start time is noted, and once the delay has
 * passed each physics step adds one copy with randomised tint and size.
 */
#include "yarnball/newLizi.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void newLizi::describe(engine::FieldList<newLizi>& f) {
    f.field("lizi", &newLizi::lizi, engine::kSceneData);
}

void newLizi::start() {
    born_ = static_cast<float>(scene().time().time);
}

void newLizi::fixedUpdate() {
    if (!lizi || static_cast<float>(scene().time().time) - born_ < kDelay) return;
    engine::Random& rnd = scene().random();
    engine::Vec3 p = node().worldPosition();
    engine::Node& n = scene().instantiate(*lizi, node().parent(), {p.x, p.y, 11}, engine::Quat::identity());
    if (auto* s = n.getComponent<engine::render::SpriteRenderer>()) {
        s->color.g = rnd.rangeF(0.6f, 1.0f);
        s->color.b = rnd.rangeF(0.6f, 1.0f);
    }
    // Dividing by 1.5 to 3 leaves two thirds to one third of the size.
    n.setLocalScale(n.localScale() / rnd.rangeF(1.5f, 3.0f));
    n.setActive(true);
}

} // namespace tovrel
