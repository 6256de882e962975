// Pointer (touch and mouse alike) and keys. Edges are latched twice: per frame for frame
// updates, and per physics step so a step sees each down/up exactly once.
#pragma once

#include "engine/core/Math.h"

#include <SDL_keycode.h>
#include <string_view>
#include <unordered_set>

namespace engine {

class Input {
public:
    // Fed by the app from SDL events or by the input script; positions in window pixels.
    void pointerDown(Vec2 px);
    void pointerMove(Vec2 px);
    void pointerUp(Vec2 px);
    void keyDown(SDL_Keycode key);
    void keyUp(SDL_Keycode key);
    // The mouse wheel turned by this many notches (positive away from the user, as SDL reports).
    void wheel(float notches);

    // Called by the app: a new frame starts / one fixed step has consumed the step edges.
    void beginFrame();
    void endStep();

    Vec2 pointerPosition() const { return pos_; }
    bool pointerHeld() const { return held_; }
    // Frame edges (for frame updates).
    bool pointerWentDown() const { return frameDown_; }
    bool pointerWentUp() const { return frameUp_; }
    // Step edges (for fixed steps): set by events since the last step.
    bool pointerDownThisStep() const { return stepDown_; }
    bool pointerUpThisStep() const { return stepUp_; }
    // Wheel notches turned since the frame began.
    float wheelDelta() const { return wheel_; }

    bool keyHeld(SDL_Keycode k) const { return keysHeld_.count(k) != 0; }
    bool keyWentDown(SDL_Keycode k) const { return frameKeysDown_.count(k) != 0; }
    bool keyWentUp(SDL_Keycode k) const { return frameKeysUp_.count(k) != 0; }
    bool keyDownThisStep(SDL_Keycode k) const { return stepKeysDown_.count(k) != 0; }
    bool keyUpThisStep(SDL_Keycode k) const { return stepKeysUp_.count(k) != 0; }
    // SDL key names ("Z", "Left", "Space"); SDLK_UNKNOWN when the name is not a key.
    static SDL_Keycode keyFromName(std::string_view name);

private:
    Vec2 pos_;
    bool held_ = false;
    bool frameDown_ = false, frameUp_ = false;
    bool stepDown_ = false, stepUp_ = false;
    float wheel_ = 0;
    std::unordered_set<SDL_Keycode> keysHeld_, frameKeysDown_, frameKeysUp_, stepKeysDown_, stepKeysUp_;
};

} // namespace engine
