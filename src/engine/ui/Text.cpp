/*
 * Lays out a label's text as a mesh and draws it, redoing as little as it can. setText decodes the
 * string and marks it dirty; drawUi then picks a font size, lays out mesh_ if the text or its key
 * changed, and copies it to work_, which is what gets drawn. Mesh effects alter only that copy, so
 * the laid-out mesh can be reused. The layouts_ counter and workOf_ tell whether the copy is
 * current.
 */
#include "engine/ui/Text.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Text::setText(std::string t) {
    // Setting the same text each frame costs no new layout.
    if (t == text_) return;
    text_ = std::move(t);
    chars_ = render::utf8ToUtf32(text_);
    dirty_ = true;
}

void Text::describe(FieldList<Text>& f) {
    f.inherit<Graphic>().read([](Text& t, const nlohmann::json& j, ConfigContext&) {
        // A missing key falls back to the current value, so partial data changes only what it
        // names.
        t.setText(json::readString(j, "text", t.text_));
        t.font = json::readString(j, "font", t.font);
        render::TextStyle s{t.fontSize, t.alignment, t.lineSpacing, t.wrap};
        render::readTextStyle(j, s);
        t.fontSize = s.size, t.alignment = s.align, t.lineSpacing = s.lineSpacing, t.wrap = s.wrap;
    });
    f.field("shrinkToFit", &Text::shrinkToFit, kSceneData);
    f.field("fontSize", &Text::fontSize, kAnimated);
    f.animateText(
        "text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.setText(v); });
}

// px is set even when null comes back. A size that rounds to 0 pixels has no face, so a caller
// that gets one may divide by px.
render::FontFace* Text::face(float size, float pixelsPerUnit, int& px) const {
    auto* r = node().scene().service<render::Renderer>();
    px = static_cast<int>(std::lround(size * pixelsPerUnit));
    return r && px > 0 ? r->fonts().face(face_, font, px) : nullptr;
}

// Measures the text at full size and shrinks it by the tighter axis; it never enlarges. At size
// 40, text of 200 by 50 in a 100 by 40 rectangle gives k = min(0.5, 0.8), so 40 × 0.5 × 0.97 =
// 19.4. Wrapped text keeps its size.
float Text::fittedSize(float pixelsPerUnit, float w, float h) const {
    if (!shrinkToFit || wrap) return fontSize;
    int px = 0;
    render::FontFace* f = face(fontSize, pixelsPerUnit, px);
    if (!f) return fontSize;
    Vec2 want = render::measureText(*f, chars_, {fontSize, alignment, lineSpacing, false}, fontSize / px);
    float k = 1.0f;
    if (want.x > w && want.x > 0) k = std::min(k, w / want.x);
    if (want.y > h && want.y > 0) k = std::min(k, h / want.y);
    // Glyph advances round to whole pixels, so aim a little inside the rectangle.
    return k < 1.0f ? fontSize * k * 0.97f : fontSize;
}

// The unwrapped size at the full fontSize, in canvas units, whatever shrinkToFit and wrap say. It
// is zero when no font face can be had.
Vec2 Text::preferredSize() {
    Canvas* canvas = Canvas::of(node());
    float scale = canvas ? canvas->scale() : 1.0f;
    int px = 0;
    render::FontFace* f = face(fontSize, scale, px);
    if (!f) return {};
    return render::measureText(*f, chars_, {fontSize, alignment, lineSpacing, false}, fontSize / px);
}

void Text::drawUi(render::DrawContext& ctx, const UiLayout& l, float alpha) {
    Color c = drawColor(alpha);
    if (chars_.empty() || c.a <= 0.0f) return;
    int px = 0;
    // Pixels covered by one local unit along y, so canvas scale and the node's own scale both
    // count towards glyph size.
    float unitPx = render::pixelLength(l.toPixels, {0, 1});
    std::array<float, 4> fitFor{unitPx, l.rect.w, l.rect.h, fontSize};
    // Fitting measures the whole text, so the result is kept until the text, the scale, the
    // rectangle's size or fontSize changes.
    if (dirty_ || fitFor != fitFor_) {
        fitted_ = fittedSize(unitPx, l.rect.w, l.rect.h);
        fitFor_ = fitFor;
    }
    float size = fitted_;
    px = static_cast<int>(std::lround(size * unitPx)); // as face works it out
    // What the laid-out mesh depends on besides the characters, which dirty_ covers. The colour is
    // not part of it, so a fade needs no new layout.
    Key key{px, size, l.rect.w, l.rect.h, l.rect.x, l.rect.y, lineSpacing, alignment.h, alignment.v, wrap};
    // Effects change the mesh anew every draw (and may keep state doing it); without any, the mesh
    // drawn is the one laid out, copied once.
    uint64_t structure = node().scene().structureVersion();
    if (effectsAt_ != structure) {
        const auto& comps = node().components();
        effects_ = std::any_of(comps.begin(), comps.end(), [](const auto& k) {
            return componentCast<render::MeshEffect>(k.get()) && k->isActiveAndEnabled();
        });
        effectsAt_ = structure;
    }
    // Nothing to lay out, copy or move: a frame nobody sees leaves such a label as it is.
    if (!ctx.pixels && !effects_ && !dirty_ && key == built_ && workOf_ == layouts_) return;
    render::FontFace* f = face(size, unitPx, px);
    // Returning here leaves dirty_ set, so a later draw tries the layout again.
    if (!f) return;
    if (dirty_ || !(key == built_)) {
        render::layoutText(*f, chars_, {size, alignment, lineSpacing, wrap}, l.rect, size / px, mesh_);
        built_ = key;
        dirty_ = false;
        ++layouts_;
    }
    if (effects_ || workOf_ != layouts_) {
        work_ = mesh_;
        if (effects_) render::applyMeshEffects(node(), work_);
        // 0 marks the copy as altered by effects, so a plain one is taken again once they are
        // gone.
        workOf_ = effects_ ? 0 : layouts_;
    }
    render::drawTextMesh(ctx, *f, work_, l.toPixels, c);
}

} // namespace engine::ui
