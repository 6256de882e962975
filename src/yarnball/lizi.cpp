/*
 * Gives each particle a lifetime at the start, then in fixed steps fades it near the end and
 * removes it.
 */
#include "yarnball/lizi.h"

#include "yarnball/shooterSystem.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace tovrel {

void lizi::describe(engine::FieldList<lizi>& f) {
    f.field("baseLife", &lizi::baseLife, engine::kSceneData);
}

void lizi::start() {
    born_ = static_cast<float>(scene().time().time);
    // With the base of 5.0, a draw of 2 gives 3 s and a draw of 3 gives 2 s.
    life = node().name() == "kong(Clone)" ? kHolderLife
                                          : baseLife - static_cast<float>(scene().random().range(2, 3));
}

void lizi::fixedUpdate() {
    float age = static_cast<float>(scene().time().time) - born_;
    if (age > life) {
        // A holder with a 池 is handed back to it, not destroyed.
        if (shooterSystem* s = 池.get()) return s->还爆(*this);
        return scene().destroy(node());
    }
    if (age > life - kFadeTime) fade();
}

void lizi::fade() {
    if (auto* s = node().getComponent<engine::render::SpriteRenderer>())
        s->color.a = std::max(0.0f, s->color.a - kFadeStep);
}

} // namespace tovrel
