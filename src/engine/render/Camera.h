// An orthographic camera on a node: world ↔ screen ↔ viewport conversions.
#pragma once

#include "engine/core/Component.h"

namespace engine::render {

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    // Half the view's height in world units.
    float orthographicSize = 5.0f;
    Color background = Color::rgb(0x7ec8e3);
    int depth = 0;

    void configure(const nlohmann::json& j, ConfigContext& ctx) override;

    // The enabled camera on an active node tagged "MainCamera", else the first enabled camera.
    static Camera* main(Scene& scene);

    // Screen pixels have their origin at the top left; viewport is 0..1 from the bottom left.
    Vec2 worldToScreen(Vec3 world, int screenW, int screenH) const;
    Vec3 screenToWorld(Vec2 screen, int screenW, int screenH) const;
    Vec2 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec2 viewport) const;
    float aspect = 1080.0f / 1920.0f; // width / height, set by the renderer each frame
};

} // namespace engine::render
