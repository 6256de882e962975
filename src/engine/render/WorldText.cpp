/*
 * Draws a node's text as a mesh of glyphs laid out in local units. Setting text decodes it and
 * marks the layout stale; drawing picks a face for the on-screen pixel size, lays the text out
 * again only when the text or the layout key has changed, then applies mesh effects to a copy.
 */
#include "engine/render/WorldText.h"

#include "engine/core/Node.h"
#include "engine/io/Json.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Fonts.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::render {

// The style's current values are passed as fallbacks, so defaults must be set before the call. An
// unknown alignment warns and keeps the old one.
void readTextStyle(const nlohmann::json& j, TextStyle& style) {
    style.size = json::readFloat(j, "fontSize", style.size);
    style.lineSpacing = json::readFloat(j, "lineSpacing", style.lineSpacing);
    style.wrap = json::readBool(j, "wrap", style.wrap);
    if (auto a = j.find("alignment"); a != j.end() && a->is_string()) {
        if (auto parsed = TextAlign::parse(a->get<std::string>()))
            style.align = *parsed;
        else
            spdlog::warn("unknown text alignment \"{}\"", a->get<std::string>());
    }
}

// Equal text returns early, which keeps the built mesh.
void WorldText::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    chars_ = utf8ToUtf32(text_);
    dirty_ = true;
}

void WorldText::describe(FieldList<WorldText>& f) {
    f.read([](WorldText& t, const nlohmann::json& j, ConfigContext&) {
        t.setText(json::readString(j, "text", t.text_));
        t.font = json::readString(j, "font", t.font);
        t.width = json::readFloat(j, "width", t.width);
        readTextStyle(j, t.style);
    });
    f.field("color", &WorldText::color, kSceneData | kAnimated).inherit<Drawable>();
    f.animateText(
        "text", [](const WorldText& t) { return t.text(); },
        [](WorldText& t, const std::string& v) { t.setText(v); });
}

void WorldText::draw(DrawContext& ctx) {
    if (chars_.empty() || !ctx.fonts) return;
    Affine2D m = ctx.view(ctx.z) * node().worldMatrix();
    float unitPx = pixelLength(m, {0, 1});
    int px = static_cast<int>(std::lround(style.size * unitPx));
    // Also keeps the division by px below from dividing by zero.
    if (px <= 0) return;
    FontFace* face = ctx.fonts->face(font, px);
    if (!face) return;
    Key key{px, style.size, style.lineSpacing, width, style.align.h, style.align.v};
    // At size 0.503 and 100 pixels a unit, px rounds to 50 and k is 0.01006, so 50 glyph pixels
    // still span 0.503 units.
    if (dirty_ || !(key == built_)) {
        // Glyph pixels → local units, so the text is style.size tall whatever the pixel rounding.
        float k = style.size / px;
        TextStyle s = style;
        // Width alone decides wrapping here, whatever style.wrap holds.
        s.wrap = width > 0;
        // A box of no height at the node: upper alignments hang below it, lower ones stand on it.
        float x = style.align.h == HAlign::Left     ? 0
                  : style.align.h == HAlign::Center ? -width * 0.5f
                                                    : -width;
        layoutText(*face, chars_, s, Rect{x, 0, width, 0}, k, mesh_);
        built_ = key;
        dirty_ = false;
    }
    // Effects change the copy, so they never pile up in mesh_ from frame to frame.
    work_ = mesh_;
    applyMeshEffects(node(), work_);
    drawTextMesh(ctx, *face, work_, m, color);
}

} // namespace engine::render
