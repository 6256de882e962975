#include "core/BackQuit.h"

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"

#include <SDL_keycode.h>

namespace tovrel {
namespace {

// False when the caption carries neither kind of label.
bool read(engine::Node& n, std::string& out) {
    if (auto* t = n.getComponent<engine::ui::Text>()) {
        out = t->text();
        return true;
    }
    if (auto* t = n.getComponent<engine::render::WorldText>()) {
        out = t->text();
        return true;
    }
    return false;
}

void write(engine::Node& n, const std::string& text) {
    if (auto* t = n.getComponent<engine::ui::Text>()) t->setText(text);
    if (auto* t = n.getComponent<engine::render::WorldText>()) t->setText(text);
}

} // namespace

bool BackQuit::pressed(engine::Scene& scene) {
    auto* in = scene.service<engine::Input>();
    return in && (in->keyWentDown(SDLK_AC_BACK) || in->keyWentDown(SDLK_ESCAPE));
}

bool BackQuit::press(engine::Scene& scene) {
    // Real time: a paused or slowed screen must not stretch the window.
    double now = scene.time().realTime;
    if (last_ >= 0 && now - last_ <= kWindow) {
        if (auto* app = scene.service<engine::Application>()) app->requestQuit();
        last_ = -1;
        return true;
    }
    last_ = now;
    return false;
}

void BackQuit::pressOn(engine::Scene& scene, engine::Node* caption) {
    if (press(scene) || !caption) return;
    // Read only while the caption shows its own words, never the warning.
    if (!caption_ && !read(*caption, own_)) return;
    caption_ = engine::NodeRef(caption);
    write(*caption, kWarning);
}

void BackQuit::restore(engine::Scene& scene) {
    if (!caption_ || (last_ >= 0 && scene.time().realTime - last_ <= kWindow)) return;
    write(*caption_, own_);
    caption_ = {};
}

} // namespace tovrel
