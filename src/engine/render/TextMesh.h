// Text laid out as a mesh: six vertices per character (two triangles: corners TL, TR, BR, BR, BL, TL),
// in the label's local units with y up. Effects on the label's node may move the vertices every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Draw.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class FontFace;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextAlign {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    // "UpperLeft" … "MiddleCenter" … "LowerRight" (any case, "Center" alone is the middle).
    static std::optional<TextAlign> parse(std::string_view name);
};

struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv; // pixels in the glyph's atlas page
};

struct TextMesh {
    // Every character but a line break has its six vertices (a space has an empty quad).
    std::vector<MeshVertex> vertices;
    std::vector<int> pages; // atlas page of each character, -1 for none
    int characterCount() const { return static_cast<int>(pages.size()); }
    void clear() { vertices.clear(), pages.clear(); }
};

struct TextStyle {
    float size = 36; // local units per em
    TextAlign align;
    float lineSpacing = 1.0f;
    bool wrap = true; // break lines at the box's width
};

std::u32string utf8ToUtf32(std::string_view s);

// Lays text out inside box (local units, y up). unitsPerPixel converts the face's pixels to local
// units. A box of zero width never wraps and aligns around its x.
void layoutText(FontFace& face, std::u32string_view text, const TextStyle& style, const Rect& box,
                float unitsPerPixel, TextMesh& out);
// The unwrapped text's width and height in local units.
Vec2 measureText(FontFace& face, std::u32string_view text, const TextStyle& style, float unitsPerPixel);

// Draws the mesh through m (local → pixels); color multiplies every vertex's own. Upright text snaps
// each character to whole pixels at its glyph's own size, so it stays sharp.
void drawTextMesh(DrawContext& ctx, const FontFace& face, const TextMesh& mesh, const Affine2D& m,
                  Color color);

// A component that changes a label's mesh before each draw (a character wave, an outline …).
class MeshEffect : public Component {
public:
    virtual void modifyMesh(TextMesh& mesh) = 0;
};

// Runs the active, enabled effects of node on mesh, in component order.
void applyMeshEffects(Node& node, TextMesh& mesh);

} // namespace engine::render
