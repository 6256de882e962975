// A camera on a node, looking along +z: orthographic (a fixed view height) or perspective (placed by
// z, a vertical field of view), with world ↔ screen ↔ viewport conversions.
#pragma once

#include "engine/core/Component.h"

namespace engine::render {

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    bool orthographic = true;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    // Vertical, in degrees (perspective); the near plane's distance in front of the camera.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    Color background = Color::rgb(0x7ec8e3);
    // False: draw over what earlier cameras drew instead of clearing to the background.
    bool clear = true;
    // Cameras draw in ascending depth; the UI comes after all of them.
    int depth = 0;
    float aspect = 1080.0f / 1920.0f; // width / height, set by the renderer each frame

    static void describe(FieldList<Camera>& f);

    // The enabled camera on an active node tagged "MainCamera", else the first enabled camera.
    static Camera* main(Scene& scene);

    // Screen pixels have their origin at the top left; viewport is 0..1 from the bottom left.
    // A world point keeps its own z (its distance from a perspective camera).
    Vec2 worldToScreen(Vec3 world, int screenW, int screenH) const;
    Vec2 worldToViewport(Vec3 world) const;
    // The point on the z = 0 plane under a screen or viewport point.
    Vec3 screenToWorld(Vec2 screen, int screenW, int screenH) const;
    Vec3 viewportToWorld(Vec2 viewport) const;
    // The point at that distance in front of the camera.
    Vec3 screenToWorld(Vec2 screen, int screenW, int screenH, float distance) const;
    Vec3 viewportToWorld(Vec2 viewport, float distance) const;

    // World units seen across the view's height at world depth z (2 × orthographicSize when orthographic).
    float viewHeightAt(float z) const;
    // World (x, y) at depth z → screen pixels; nothing is visible at or behind the near plane.
    Affine2D worldToPixels(float z, int screenW, int screenH) const;
    bool visibleAt(float z) const;
};

} // namespace engine::render
