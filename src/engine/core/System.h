// An engine-wide system (physics world, navigation, animation, UI routing) that the app
// drives at fixed points of the frame, in the order the systems were added.
#pragma once

namespace engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    // After input for the frame is in, before any step (UI routes the pointer here).
    virtual void input(Scene&) {}
    // Each fixed step, before the components' fixedUpdate (the physics world steps here).
    virtual void fixedStep(Scene&) {}
    // Each fixed step, after the components' fixedUpdate.
    virtual void afterFixedStep(Scene&) {}
    // Each frame after the components' update (animators, tweens).
    virtual void frameUpdate(Scene&) {}
    // Each frame after late update, just before drawing.
    virtual void beforeRender(Scene&) {}
};

} // namespace engine
