#include "yarnball/boomblock.h"

#include "yarnball/gacha.h"
#include "yarnball/xuanzhong.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace tovrel {

void boomblock::describe(engine::FieldList<boomblock>& f) {
    f.field("区域块", &boomblock::区域块, engine::kDumped);
}

void boomblock::fixedUpdate() {
    if (!区域块) 找区域块();
}

// Static tiles and static blocks never make a physics pair, so the block asks the world what lies
// under its centre instead of waiting for a trigger.
void boomblock::找区域块() {
    auto* world = scene().service<engine::physics::PhysicsWorld>();
    if (!world) return;
    for (engine::physics::Collider2D* c : world->overlapPointAll(node().worldPosition().xy()))
        if (c->node().tag() == "地面" && c->node().getComponent<xuanzhong>()) {
            区域块 = engine::NodeRef(&c->node());
            return;
        }
}

void boomblock::结算() {
    if (!区域块) 找区域块();
    engine::Node* tile = 区域块.get();
    if (!tile) return;
    // block → obstacle → obstacle parent → board
    engine::Node* up = node().parent();
    for (int i = 0; i < 2 && up; ++i)
        up = up->parent();
    gacha* board = up ? up->getComponent<gacha>() : nullptr;
    if (auto* t = tile->getComponent<xuanzhong>(); board && t) board->翻开(*t);
}

} // namespace tovrel
