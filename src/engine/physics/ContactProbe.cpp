#include "engine/physics/ContactProbe.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <algorithm>

namespace engine::physics {

void ContactProbe::configure(const nlohmann::json& j, ConfigContext& ctx) {
    if (j.contains("pulse")) pulse = ctx.nodeRef(j, "pulse");
    pulseScale = json::readFloat(j, "pulseScale", pulseScale);
    pulseTime = json::readFloat(j, "pulseTime", pulseTime);
}

void ContactProbe::visitRefs(RefVisitor& v) {
    v.visit(pulse);
}

void ContactProbe::began(const Contact2D& c) {
    lastOther = c.otherName;
    lastPoint = c.point;
    pulseStart_ = scene().time().time;
}

void ContactProbe::onCollisionEnter(const Contact2D& c) {
    ++enters;
    began(c);
}

void ContactProbe::onTriggerEnter(const Contact2D& c) {
    ++triggerEnters;
    began(c);
}

void ContactProbe::update() {
    Node* n = pulse.get();
    if (!n && pulse.empty()) n = node().child(0);
    if (!n || pulseStart_ < 0 || pulseTime <= 0) return;
    float left = 1.0f - static_cast<float>(scene().time().time - pulseStart_) / pulseTime;
    float s = 1.0f + (pulseScale - 1.0f) * std::max(0.0f, left);
    n->setLocalScale({s, s, 1});
    if (left <= 0) pulseStart_ = -1;
}

nlohmann::ordered_json ContactProbe::dump() const {
    return {{"enters", enters},
            {"stays", stays},
            {"exits", exits},
            {"triggerEnters", triggerEnters},
            {"triggerStays", triggerStays},
            {"triggerExits", triggerExits},
            {"lastOther", lastOther}};
}

} // namespace engine::physics
