// Drawing primitives shared by sprites, UI images, text, lines and masks. Local rectangles are in
// units with y up; an affine map takes them to pixels (y down).
#pragma once

#include "engine/core/Math.h"

#include <SDL_render.h>
#include <vector>

namespace engine::render {

struct DrawContext;
struct Material;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // x, y: the bottom-left corner
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Part of a texture, 0–1 from its top left.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

SDL_Color toSdl(Color c);
// Pixels covered by a local vector through m.
inline float pixelLength(const Affine2D& m, Vec2 v) {
    return m.applyVector(v).length();
}

// The texture's part uv over the local rectangle r. Upright and rotated images go through
// SDL_RenderCopyEx (whole pixels when upright, so text and sprites stay crisp); a skewed map
// goes through SDL_RenderGeometry.
void drawImage(DrawContext& ctx, SDL_Texture* tex, const Affine2D& m, const Rect& r, Color color,
               UvRect uv = {}, bool flipX = false, bool flipY = false);
// The local rectangle r in a plain colour.
void fillRect(DrawContext& ctx, const Affine2D& m, const Rect& r, Color color);
// A solid or textured triangle list, positions already in pixels.
void drawTriangles(DrawContext& ctx, SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);
// A polyline of pixel points with per-point width (pixels) and colour, as one triangle strip.
void drawStrip(DrawContext& ctx, const std::vector<Vec2>& points, const std::vector<float>& widths,
               const std::vector<Color>& colors);

// The mask overlay: r filled with color except an elliptical hole. Parameters (0–1 over r, y down):
// "_CenterX", "_CenterY" the hole's centre; "_Width", "_Height" its half-axes; "_LengthRate" the
// threshold on (dx/_Width)² + (dy/_Height)² below which a point is in the hole; "_Softness" the edge's
// width as a fraction of the hole's size.
void drawEllipseHole(DrawContext& ctx, const Affine2D& m, const Rect& r, Color color, const Material& mat);
// Whether the local point p of r is in the hole that drawEllipseHole leaves.
bool inEllipseHole(const Rect& r, Vec2 p, const Material& mat);

} // namespace engine::render
