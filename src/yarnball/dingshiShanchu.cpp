/*
 * Notes the engine time at the start and destroys its own node at the first update at least kLife
 * seconds later.
 */
#include "yarnball/dingshiShanchu.h"

#include "engine/core/Scene.h"

namespace tovrel {

void dingshiShanchu::describe(engine::FieldList<dingshiShanchu>& f) {
    f.field("time", &dingshiShanchu::time, engine::kDumped);
}

void dingshiShanchu::start() {
    time = scene().time().time;
}

void dingshiShanchu::update() {
    if (scene().time().time - time >= kLife) scene().destroy(node());
}

} // namespace tovrel
