#include "yarnball/qiuCollision.h"

#include "yarnball/shooterSystem.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace tovrel {

void qiuCollision::describe(engine::FieldList<qiuCollision>&) {}

void qiuCollision::start() {
    scale0_ = node().localScale();
    begin();
}

void qiuCollision::begin() {
    born_ = static_cast<float>(scene().time().time);
    if (auto* s = node().getComponent<engine::render::SpriteRenderer>()) s->color.a = 0;
}

void qiuCollision::again(engine::Vec3 at, float localDeg) {
    node().setWorldPosition(at);
    node().setLocalRotationDeg(localDeg);
    node().setLocalScale(scale0_);
    begin();
    node().setActive(true);
}

void qiuCollision::fixedUpdate() {
    float age = static_cast<float>(scene().time().time) - born_;
    auto* sprite = node().getComponent<engine::render::SpriteRenderer>();
    // Once the flash has faded nothing of the ring shows: it need not widen unseen for the rest of
    // its second, and a busy field then keeps less than half as many rings about.
    bool faded = sprite && age >= kFlash && sprite->color.a <= 0;
    if (age > kLife || faded) {
        if (shooterSystem* s = 池.get()) {
            node().setActive(false);
            return s->还环(*this);
        }
        return scene().destroy(node());
    }
    engine::Vec3 s = node().localScale();
    node().setLocalScale({s.x + 0.08f, s.y + 0.08f, s.z});
    node().setLocalRotationDeg(node().localRotationDeg() + 5.0f);
    if (!sprite) return;
    // A quick flash, then gone in a step or two.
    if (age < kFlash)
        sprite->color.a = std::min(1.0f, sprite->color.a + 0.3f);
    else if (sprite->color.a > 0)
        sprite->color.a = std::max(0.0f, sprite->color.a - 2.0f);
}

} // namespace tovrel
