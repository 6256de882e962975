#include "field/shiyongxiaoguo.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"

#include <cmath>

namespace tovrel {

void shiyongxiaoguo::configure(const nlohmann::json& j, engine::ConfigContext&) {
    statePos = engine::json::readVec2(j, "statePos", statePos);
}

void shiyongxiaoguo::fixedUpdate() {
    engine::Vec3 p = engine::Vec3::moveTowards(node().localPosition(), mubiao, speedUp);
    node().setLocalPosition(p);
    if (std::abs(p.x - mubiao.x) + std::abs(p.y - mubiao.y) > kArrive) return;
    auto done = std::move(调用);
    调用 = nullptr;
    scene().destroy(node());
    if (done) done();
}

} // namespace tovrel
