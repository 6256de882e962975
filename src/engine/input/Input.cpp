/*
 * Latches each pointer or key edge twice, in frame flags that beginFrame clears and in step flags
 * that endStep clears, so a tap still reaches the next fixed step when its own frame runs none.
 * Held state and pointer position outlast both resets.
 */
#include "engine/input/Input.h"

#include <SDL_keyboard.h>
#include <algorithm>
#include <string>

namespace engine {

void Input::pointerDown(Vec2 px) {
    pos_ = px;
    held_ = true;
    frameDown_ = stepDown_ = true;
}

void Input::pointerMove(Vec2 px) {
    pos_ = px;
}

void Input::pointerUp(Vec2 px) {
    pos_ = px;
    held_ = false;
    frameUp_ = stepUp_ = true;
}

void Input::keyDown(SDL_Keycode key) {
    // A key-down for a key already held, such as an auto-repeat, inserts nothing and so raises no
    // second edge.
    if (keysHeld_.insert(key).second) {
        frameKeysDown_.insert(key);
        stepKeysDown_.insert(key);
    }
}

void Input::keyUp(SDL_Keycode key) {
    if (keysHeld_.erase(key)) {
        frameKeysUp_.insert(key);
        stepKeysUp_.insert(key);
    }
}

void Input::wheel(float notches) {
    wheel_ += notches;
}

void Input::beginFrame() {
    frameDown_ = frameUp_ = false;
    wheel_ = 0;
    frameKeysDown_.clear();
    frameKeysUp_.clear();
}

void Input::endStep() {
    stepDown_ = stepUp_ = false;
    stepKeysDown_.clear();
    stepKeysUp_.clear();
}

SDL_Keycode Input::keyFromName(std::string_view name) {
    // Names with spaces ("AC Back") may be written with underscores, so a script word can hold them.
    std::string spaced(name);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    // The name as given wins; only when SDL does not know it are underscores read as spaces.
    SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str());
    return k != SDLK_UNKNOWN ? k : SDL_GetKeyFromName(spaced.c_str());
}

} // namespace engine
