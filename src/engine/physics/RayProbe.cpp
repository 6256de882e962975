/*
 * Casts a ray from its node on each fixed step and keeps the hits for others to read. The ray's
 * direction comes from a clock that grows by the fixed time step, and the same angle then turns
 * the optional beam node. The optional marker children are placed from the fresh hits, so the cast
 * has to come first.
 */
#include "engine/physics/RayProbe.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <cmath>

namespace engine::physics {

void RayProbe::describe(FieldList<RayProbe>& f) {
    f.field("angle", &RayProbe::angle, kSceneData)
        .field("sweep", &RayProbe::sweep, kSceneData)
        .field("period", &RayProbe::period, kSceneData)
        .field("length", &RayProbe::length, kSceneData)
        .field("includeTriggers", &RayProbe::includeTriggers, kSceneData)
        .field("beam", &RayProbe::beam, kSceneData)
        .field("markers", &RayProbe::markers, kSceneData);
    f.write("hits", [](const RayProbe& r, nlohmann::ordered_json& out) {
        out = nlohmann::ordered_json::array();
        for (const auto& h : r.hits)
            out.push_back(h.node ? h.node->name() : "");
    });
}

void RayProbe::fixedUpdate() {
    auto* world = scene().service<PhysicsWorld>();
    if (!world) return;
    now_ += scene().time().fixedDeltaTime;
    // A sine swings the ray about angle. With angle 90, sweep 30 and period 4, it points at 120
    // degrees after 1 s and 60 after 3 s. A period of zero or less holds it still and avoids the
    // division.
    float deg = angle + (period > 0 ? sweep * std::sin(2 * kPi * now_ / period) : 0.0f);
    Vec2 dir{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
    Vec3 from = node().worldPosition();
    hits = world->raycastAll(from.xy(), dir, length, kAllLayers, includeTriggers);
    if (Node* b = beam.get()) {
        b->setWorldPosition(from);
        b->setWorldRotationDeg(deg);
        b->setLocalScale({length, 1, 1});
    }
    if (Node* m = markers.get()) {
        for (size_t i = 0; i < m->childCount(); ++i) {
            Node* marker = m->child(i);
            // Children beyond the number of hits are switched off, and hits beyond the number of
            // children go unmarked.
            marker->setActive(i < hits.size());
            if (i < hits.size()) marker->setWorldPosition({hits[i].point, marker->worldPosition().z});
        }
    }
}

} // namespace engine::physics
