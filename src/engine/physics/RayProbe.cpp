#include "engine/physics/RayProbe.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <cmath>

namespace engine::physics {

void RayProbe::configure(const nlohmann::json& j, ConfigContext& ctx) {
    angle = json::readFloat(j, "angle", angle);
    sweep = json::readFloat(j, "sweep", sweep);
    period = json::readFloat(j, "period", period);
    length = json::readFloat(j, "length", length);
    includeTriggers = json::readBool(j, "includeTriggers", includeTriggers);
    if (j.contains("beam")) beam = ctx.nodeRef(j, "beam");
    if (j.contains("markers")) markers = ctx.nodeRef(j, "markers");
}

void RayProbe::visitRefs(RefVisitor& v) {
    v.visit(beam);
    v.visit(markers);
}

void RayProbe::fixedUpdate() {
    auto* world = scene().service<PhysicsWorld>();
    if (!world) return;
    now_ += scene().time().fixedDeltaTime;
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
            marker->setActive(i < hits.size());
            if (i < hits.size()) marker->setWorldPosition({hits[i].point, marker->worldPosition().z});
        }
    }
}

nlohmann::ordered_json RayProbe::dump() const {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto& h : hits)
        names.push_back(h.node ? h.node->name() : "");
    return {{"hits", names}};
}

} // namespace engine::physics
