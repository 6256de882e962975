/*
 * Slides a node in straight lines. At rest, a key press casts a ray and stores a stopping point;
 * while 移动 is set, update moves toward that point and reads no keys. Entering a trigger repaints
 * it, and an obstacle trigger also ends the slide early.
 */
#include "explore/createScene.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace tovrel {

void createScene::describe(engine::FieldList<createScene>& f) {
    f.field("速度", &createScene::速度, engine::kSceneData | engine::kDumped)
        .field("移动", &createScene::移动, engine::kDumped)
        .field("target", &createScene::target, engine::kDumped)
        .field("met", &createScene::met, engine::kSceneData);
}

void createScene::update() {
    if (移动) {
        engine::Vec3 p = engine::Vec3::moveTowards(node().worldPosition(), target, 速度);
        node().setWorldPosition(p);
        if ((target - p).length() < 0.1f) 移动 = false;
        return;
    }
    auto* in = scene().service<engine::Input>();
    auto* world = scene().service<engine::physics::PhysicsWorld>();
    if (!in || !world) return;
    static constexpr std::pair<const char*, engine::Vec2> kKeys[] = {
        {"A", {-1, 0}}, {"D", {1, 0}}, {"W", {0, 1}}, {"S", {0, -1}}};
    // Keys are tried in table order, so of two pressed in the same frame the earlier one wins. If
    // its ray meets nothing, the frame ends without a move.
    for (auto [key, dir] : kKeys) {
        if (!in->keyWentDown(engine::Input::keyFromName(key))) continue;
        engine::Vec3 at = node().worldPosition();
        // Triggers are what it paints on the way, not what stops the ray.
        auto hit = world->raycast({at.x, at.y}, dir, 1000.f, engine::physics::kAllLayers, false);
        if (!hit) return;
        // Stops half a unit short of the surface: going right into a face at x = 5 gives a target
        // at x = 4.5.
        engine::Vec2 stop = hit->point - dir * 0.5f;
        target = {stop.x, stop.y, at.z};
        移动 = true;
        return;
    }
}

void createScene::onTriggerEnter(const engine::Contact2D& c) {
    if (c.otherTag == "障碍") 移动 = false;
    if (engine::Node* other = c.other.get())
        if (auto* s = other->getComponent<engine::render::SpriteRenderer>()) s->setSprite(met);
}

} // namespace tovrel
