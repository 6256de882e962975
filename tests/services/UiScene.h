// Drawn interface scenes for the text and mask effects: the render harness with this folder's
// components installed, and short builders for canvas nodes.
#pragma once

#include "render/Harness.h"

#include "services/Install.h"

#include <string>

namespace ui_scene {

using J = nlohmann::json;

inline J comp(const std::string& type, J fields = J::object()) {
    fields["type"] = type;
    return fields;
}

// A canvas child at a canvas position (centre origin, y up) with its rectangle's size.
inline J box(const std::string& name, engine::Vec2 pos, engine::Vec2 size, J comps, J children = J::array()) {
    comps.insert(comps.begin(), comp("RectTransform", {{"size", {size.x, size.y}}}));
    return {{"name", name}, {"position", {pos.x, pos.y, 0}}, {"components", comps}, {"children", children}};
}

inline J canvas(J children) {
    return {{"name", "ui"}, {"components", J::array({comp("Canvas")})}, {"children", children}};
}

struct Harness : testing_engine::Harness {
    using testing_engine::Harness::Harness;
    void installGame() { runtime->install(tovrel::installServices); }
};

// Where a canvas point lands in a window of w × h pixels showing the 1080 × 1920 canvas.
inline engine::Vec2 pixelOf(engine::Vec2 canvasPoint, int w, int h) {
    float s = w / 1080.0f;
    return {w / 2.0f + canvasPoint.x * s, h / 2.0f - canvasPoint.y * s};
}

} // namespace ui_scene
