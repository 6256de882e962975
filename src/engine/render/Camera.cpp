/*
 * Works out how much of the world a camera sees and converts points between world, viewport and
 * screen. The conversions all rest on viewHeightAt, with the width taken from aspect or, in
 * worldToPixels, from one scale for both axes. Those two agree when aspect equals the screen's
 * width over its height.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TypedList.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void Camera::describe(FieldList<Camera>& f) {
    f.read([](Camera& c, const nlohmann::json& j, ConfigContext&) {
        // A missing key keeps the current projection, and a string other than "perspective" means
        // orthographic.
        c.orthographic = json::readString(j, "projection", c.orthographic ? "orthographic" : "perspective") !=
                         "perspective";
    });
    f.field("orthographicSize", &Camera::orthographicSize, kSceneData | kAnimated)
        .field("fieldOfView", &Camera::fieldOfView, kSceneData | kAnimated)
        .field("nearClip", &Camera::nearClip, kSceneData)
        .field("background", &Camera::background, kSceneData)
        .field("clear", &Camera::clear, kSceneData)
        .field("depth", &Camera::depth, kSceneData);
}

Camera* Camera::main(Scene& scene) {
    thread_local TypedList<Camera> cameras;
    const std::vector<Camera*>& list = cameras.of(scene);
    for (Camera* cam : list)
        if (cam->node().tag() == "MainCamera") return cam;
    return list.empty() ? nullptr : list.front();
}

float Camera::viewHeightAt(float z) const {
    // Never zero: a camera set to size 0 or a flat angle would put every point at infinity.
    constexpr float kLeast = 1e-4f;
    if (orthographic) return std::max(std::fabs(orthographicSize) * 2.0f, kLeast);
    float d = z - node().worldZ();
    // The clamp keeps the tangent finite and positive. At 60 degrees and a distance of 10 the
    // height is 2 · 10 · tan 30°, about 11.55.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::max(2.0f * std::max(d, kLeast) * std::tan(fov * 0.5f * kDegToRad), kLeast);
}

bool Camera::visibleAt(float z) const {
    return orthographic || z - node().worldZ() > nearClip;
}

Vec2 Camera::worldToViewport(Vec3 world) const {
    Vec3 c = node().worldPosition();
    float h = viewHeightAt(world.z), w = h * aspect;
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f};
}

Vec3 Camera::viewportToWorld(Vec2 v, float distance) const {
    Vec3 c = node().worldPosition();
    float z = c.z + distance;
    float h = viewHeightAt(z), w = h * aspect;
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, z};
}

Vec3 Camera::viewportToWorld(Vec2 v) const {
    // With the camera at z = -10 the distance is 10, which lands on z = 0. Setting z afterwards
    // removes any rounding left over.
    Vec3 p = viewportToWorld(v, -node().worldZ());
    p.z = 0;
    return p;
}

Vec2 Camera::worldToScreen(Vec3 world, int sw, int sh) const {
    Vec2 v = worldToViewport(world);
    return {v.x * sw, (1.0f - v.y) * sh};
}

Vec3 Camera::screenToWorld(Vec2 s, int sw, int sh) const {
    return viewportToWorld({s.x / sw, 1.0f - s.y / sh});
}

Vec3 Camera::screenToWorld(Vec2 s, int sw, int sh, float distance) const {
    return viewportToWorld({s.x / sw, 1.0f - s.y / sh}, distance);
}

Affine2D Camera::worldToPixels(float z, int sw, int sh) const {
    Vec3 c = node().worldPosition();
    // Pixels per world unit: a height of 10 units on 1920 pixels gives 192. On a 1080-wide screen
    // with the camera at the origin, world (1, 1) lands on pixel (732, 768).
    float ppu = sh / viewHeightAt(z);
    // x right and y up in the world; pixels run right and down from the top left.
    return {ppu, 0, 0, -ppu, sw * 0.5f - c.x * ppu, sh * 0.5f + c.y * ppu};
}

} // namespace engine::render
