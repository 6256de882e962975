// What the UI did with the pointer this frame, for world pointer handlers (colliders, touch code):
// a scene service, `scene.service<engine::ui::PointerGate>()`, refreshed in the UI system's input phase,
// which runs before any other system's input and before the frame's fixed steps.
#pragma once

namespace engine::ui {

struct PointerGate {
    // The pointer is over a UI element that catches touches (a raycast target in a group that blocks).
    bool overUI = false;
    // The press now held, or released this frame, went down on UI; it stays the UI's until it ends.
    bool pressOnUI = false;

    // World handlers leave the pointer alone while this is true: no down, up, click, enter or drag.
    bool taken() const { return overUI || pressOnUI; }
};

} // namespace engine::ui
