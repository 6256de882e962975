// A UI label in the CJK font: size, colour, alignment in its rectangle, "\n" line breaks and wrapping.
// Its mesh (six vertices per character) is rebuilt when the text or layout changes and handed to the
// node's mesh effects before every draw.
#pragma once

#include "engine/render/Fonts.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <string>

namespace engine::render {
class FontFace;
}

namespace engine::ui {

class Text : public ComponentOf<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    std::string font = "fonts/wqy-microhei";
    float fontSize = 36;
    render::TextAlign alignment;
    float lineSpacing = 1.0f;
    bool wrap = true;
    // An unwrapped label drawn smaller rather than past its rectangle.
    bool shrinkToFit = false;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    // The unwrapped text's size in canvas units; zero when no font is at hand.
    Vec2 preferredSize();
    // The mesh as last drawn, effects applied (empty before the first draw).
    const render::TextMesh& drawnMesh() const { return work_; }

    static void describe(FieldList<Text>& f);
    void drawUi(render::DrawContext& ctx, const UiLayout& layout, float alpha) override;

private:
    render::FontFace* face(float size, float pixelsPerUnit, int& px) const;
    // fontSize, or less when shrinkToFit and the text is wider or taller than the rectangle.
    float fittedSize(float pixelsPerUnit, float w, float h) const;

    std::string text_;
    std::u32string chars_;
    render::TextMesh mesh_, work_;
    struct Key {
        int pixels = 0;
        float size = 0, w = 0, h = 0, x = 0, y = 0, spacing = 0;
        render::HAlign ha{};
        render::VAlign va{};
        bool wrap = false;
        bool operator==(const Key&) const = default;
    } built_;
    bool dirty_ = true;
    // Whether the node has effects, as of a structure version; without any, work_ is mesh_ as of
    // layout number workOf_.
    uint64_t effectsAt_ = 0;
    bool effects_ = false;
    uint64_t layouts_ = 0, workOf_ = 0;
    // The fitted size, measured again only when the text, the rectangle or the scale change.
    std::array<float, 4> fitFor_{};
    float fitted_ = 0;
    mutable render::Fonts::Held face_;
};

} // namespace engine::ui
