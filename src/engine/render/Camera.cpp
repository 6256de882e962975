#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"

namespace engine::render {

void Camera::configure(const nlohmann::json& j, ConfigContext&) {
    orthographicSize = json::readFloat(j, "orthographicSize", orthographicSize);
    background = json::readColor(j, "background", background);
    depth = json::readInt(j, "depth", depth);
}

Camera* Camera::main(Scene& scene) {
    Camera* first = nullptr;
    for (Component* c : scene.activeComponents()) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam) continue;
        if (cam->node().tag() == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

Vec2 Camera::worldToViewport(Vec3 world) const {
    Vec3 c = node().worldPosition();
    float h = orthographicSize * 2.0f, w = h * aspect;
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f};
}

Vec3 Camera::viewportToWorld(Vec2 v) const {
    Vec3 c = node().worldPosition();
    float h = orthographicSize * 2.0f, w = h * aspect;
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, 0};
}

Vec2 Camera::worldToScreen(Vec3 world, int sw, int sh) const {
    Vec2 v = worldToViewport(world);
    return {v.x * sw, (1.0f - v.y) * sh};
}

Vec3 Camera::screenToWorld(Vec2 s, int sw, int sh) const {
    return viewportToWorld({s.x / sw, 1.0f - s.y / sh});
}

} // namespace engine::render
