/*
 * Draws one random drift and one random wait at the start, then moves, fades and finally destroys
 * its node in fixed steps.
 */
#include "yarnball/downXiaoshi.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace tovrel {

void downXiaoshi::describe(engine::FieldList<downXiaoshi>& f) {
    f.field("overTime", &downXiaoshi::overTime, engine::kSceneData);
}

void downXiaoshi::start() {
    engine::Random& rnd = scene().random();
    poss = {rnd.rangeF(-0.01f, 0.01f), rnd.rangeF(-0.01f, 0.01f), 0};
    suijiTime = rnd.rangeF(0.6f, 1.5f);
    xiaoshiTime = scene().time().time;
}

void downXiaoshi::fixedUpdate() {
    double age = scene().time().time - xiaoshiTime;
    node().setLocalPosition(node().localPosition() + poss);
    // The fade counts steps, not seconds: from alpha 1 at 0.015 a step it reaches zero after 67
    // steps, and max stops it there.
    if (age > suijiTime)
        if (auto* s = node().getComponent<engine::render::SpriteRenderer>())
            s->color.a = std::max(s->color.a - kFadePerStep, 0.0f);
    if (age >= overTime) scene().destroy(node());
}

} // namespace tovrel
