/*
 * Draws images, rectangles, triangle lists, strips and masks with an elliptical hole through SDL.
 * Local rectangles go through a matrix into pixels with y down, and from there each shape takes
 * the cheapest route that can show it. When ctx.frame is set, images may be blitted straight onto
 * that surface, with the SDL renderer as the fallback. The frame's clear is put off until
 * something is drawn: drawing paths call flushClear first, except for an opaque image that covers
 * the whole frame and cancels the clear.
 */
#include "engine/render/Draw.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::render {
namespace {

// Clamping comes before the conversion, so an overbright 1.2 becomes 255 instead of wrapping
// round; 0.5 becomes 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
    return {{p.x, p.y}, c, {uv.x, uv.y}};
}

// Corners clockwise from the top left, as two triangles.
void drawQuad(DrawContext& ctx, SDL_Texture* tex, const SDL_Vertex (&v)[4]) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    ctx.flushClear();
    SDL_RenderGeometry(ctx.sdl, tex, v, 4, kIndices, 6);
}

// Compares the points' bounding box with the frame, so a turned shape near a corner may be kept
// though it misses. It needs at least one point.
bool offScreen(const DrawContext& ctx, const Vec2* pts, int n) {
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
    }
    return x1 < 0 || y1 < 0 || x0 > ctx.width || y0 > ctx.height;
}

// A point of the mask mesh in the rectangle's 0–1 space (y down) with its coverage.
struct MaskPoint {
    // Here a is 0 at the hole's rim and 1 where the mask is solid; u and v may lie outside 0–1
    // until clipped.
    float u, v, a;
};

using MaskPoly = std::vector<MaskPoint>;

// Sutherland–Hodgman against one edge of the unit square, coverage interpolated.
MaskPoly clipEdge(const MaskPoly& in, int axis, float bound, bool keepBelow) {
    MaskPoly out;
    auto inside = [&](const MaskPoint& p) {
        float c = axis == 0 ? p.u : p.v;
        return keepBelow ? c <= bound : c >= bound;
    };
    // Each edge runs from a to b, the last one back to the first point. A corner inside is kept,
    // and a crossing adds one point, so an empty polygon stays empty.
    for (size_t i = 0; i < in.size(); ++i) {
        const MaskPoint& a = in[i];
        const MaskPoint& b = in[(i + 1) % in.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            float ca = axis == 0 ? a.u : a.v, cb = axis == 0 ? b.u : b.v;
            // The ends lie on different sides, so the divisor is not zero. From u = 0.2 to 1.2
            // against a bound of 1, t is 0.8, and coverage going from 0 to 1 becomes 0.8 there.
            float t = (bound - ca) / (cb - ca);
            out.push_back({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, a.a + (b.a - a.a) * t});
        }
    }
    return out;
}

struct Box {
    float u0, v0, u1, v1;
};

// Each pass works on what the last one left. The result can have fewer than three points, which
// the caller has to check for.
MaskPoly clipTo(MaskPoly p, const Box& b) {
    p = clipEdge(p, 0, b.u0, false);
    p = clipEdge(p, 0, b.u1, true);
    p = clipEdge(p, 1, b.v0, false);
    return clipEdge(p, 1, b.v1, true);
}

MaskPoly rectPoly(float u0, float v0, float u1, float v1) {
    return {{u0, v0, 1}, {u1, v0, 1}, {u1, v1, 1}, {u0, v1, 1}};
}

// A blended copy straight onto the software renderer's frame from a blit surface (stretched once when
// drawn at another size), tinted as the renderer would; false when it cannot go that way.
bool blitDirect(DrawContext& ctx, SDL_Surface* from, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c,
                bool stretchAtOnce = false) {
    // The false returns come before anything is drawn, so the caller can still use the renderer
    // without painting twice.
    if (!from || !ctx.frame) return false;
    // Whole pixels, as the renderer takes them.
    SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                static_cast<int>(dst.h)};
    SDL_Rect part = src;
    // A whole raster within a pixel of the drawn size is copied as it is (it was made for this size;
    // the difference is rounding).
    bool whole = src.x == 0 && src.y == 0 && src.w == from->w && src.h == from->h;
    // For example, a 101 × 50 raster meant for 100 × 50 is copied 101 wide instead of being
    // stretched by one pixel.
    if (whole && std::abs(to.w - src.w) <= 1 && std::abs(to.h - src.h) <= 1) to.w = src.w, to.h = src.h;
    if (to.w != src.w || to.h != src.h) {
        from = ctx.textures->stretched(from, src, to.w, to.h, stretchAtOnce);
        if (!from) return false;
        // The stretched surface holds just the requested part, so the source rectangle starts
        // again at its corner.
        part = {0, 0, to.w, to.h};
    }
    ctx.flushClear();
    SDL_RenderFlush(ctx.sdl); // anything the renderer still holds goes under this
    SDL_Rect clip;
    bool clipped = SDL_RenderIsClipEnabled(ctx.sdl);
    if (clipped) SDL_RenderGetClipRect(ctx.sdl, &clip);
    // A direct blit bypasses the renderer's clip, so it is copied to the surface. Passing null
    // lifts a clip left by an earlier blit.
    SDL_SetClipRect(ctx.frame, clipped ? &clip : nullptr);
    // These settings stay on the surface after the blit, so they are written again for each one.
    SDL_SetSurfaceColorMod(from, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(from, c.a);
    SDL_BlitSurface(from, &part, ctx.frame, &to);
    return true;
}

} // namespace

Affine2D DrawContext::viewAt(float z) const {
    if (!camera) return {};
    // One matrix is kept, keyed by camera and z alone. The camera's placement and the frame's size
    // are not compared, so they have to stay put while the kept matrix is in use.
    if (camera != viewCamera || z != viewZ) {
        viewCamera = camera, viewZ = z;
        viewMatrix = camera->worldToPixels(z, width, height);
    }
    return viewMatrix;
}

bool DrawContext::visibleAt(float z) const {
    return !camera || camera->visibleAt(z);
}

void DrawContext::flushClear() {
    if (!clearPending) return;
    clearPending = false;
    SDL_Color b = toSdl(clearColor);
    SDL_SetRenderDrawColor(sdl, b.r, b.g, b.b, 255);
    SDL_RenderClear(sdl);
}

SDL_Color toSdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Edges at right angles take the rectangle routes: a plain copy when upright, a turned raster or
// SDL's rotated copy otherwise. A sheared image is drawn as two textured triangles.
void drawImage(DrawContext& ctx, SDL_Texture* tex, const Affine2D& m, const Rect& r, Color color, UvRect uv,
               bool flipX, bool flipY) {
    if (!ctx.pixels || !tex || color.a <= 0.0f || r.w == 0 || r.h == 0) return;
    // The image's top-left corner and its right and down edges in pixels.
    Vec2 o = m.apply({r.x, r.y + r.h});
    Vec2 U = m.applyVector({r.w, 0}), V = m.applyVector({0, -r.h});
    // A flip moves the origin to the opposite corner and reverses the edge, so the same pixels are
    // covered. With o.x = 10 and U = (100, 0) this gives 110 and (-100, 0).
    if (flipX) o += U, U = -U;
    if (flipY) o += V, V = -V;
    Vec2 corners[4] = {o, o + U, o + U + V, o + V};
    if (offScreen(ctx, corners, 4)) return;

    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Color c = toSdl(color);
    float lu = U.length(), lv = V.length();
    // The dot product is measured against both lengths, so the tolerance does not depend on the
    // image's size. Zero-length edges are kept out of the divisions below.
    if (std::fabs(U.dot(V)) <= 1e-3f * lu * lv && lu > 0 && lv > 0) {
        SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0,
                     0};
        // The width comes from two rounded edges, so neighbouring parts of a texture share a
        // border. It is at least one texel, since a tiny part could round to nothing.
        src.w = std::max(1, static_cast<int>(std::lround(uv.u1 * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(uv.v1 * th)) - src.y);
        double angle = std::atan2(U.y, U.x) * kRadToDeg;
        // The sign of the cross product tells a mirrored image from a turned one. U = (-100, 0)
        // with V = (0, 50) gives -5000: mirrored, at 180 degrees, which becomes a horizontal flip
        // below.
        bool mirrored = U.x * V.y - U.y * V.x < 0;
        int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        // Half a turn with a vertical flip is an upright horizontal flip.
        if (mirrored && std::fabs(std::fabs(angle) - 180.0) < 0.01) angle = 0, flip = SDL_FLIP_HORIZONTAL;
        Vec2 centre = o + (U + V) * 0.5f;
        SDL_FRect dst{centre.x - lu * 0.5f, centre.y - lv * 0.5f, lu, lv};
        if (std::fabs(angle) < 0.01) {
            // Both edges are rounded, not the size, so adjoining images meet. From x = 10.4 with
            // width 20.3, the edges go to 10 and 31 and the width to 21.
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
            angle = 0;
        }
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        // An opaque image copied upright needs no blending; turned, its corners are see-through.
        bool plain = angle == 0 && c.a == 255 && ctx.textures && ctx.textures->isOpaque(tex);
        SDL_SetTextureBlendMode(tex, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // An active clip rules this out, because the image would then leave the frame outside the
        // clip uncleared.
        bool covers = plain && flip == SDL_FLIP_NONE && dst.x <= 0 && dst.y <= 0 &&
                      dst.x + dst.w >= ctx.width && dst.y + dst.h >= ctx.height &&
                      !SDL_RenderIsClipEnabled(ctx.sdl);
        if (covers)
            ctx.clearPending = false; // nothing under it shows
        else
            ctx.flushClear();
        if (angle == 0 && flip == SDL_FLIP_NONE) {
            // An opaque upright copy leaves from null, so blitDirect refuses it and the renderer
            // makes the copy.
            SDL_Surface* from = !plain && ctx.frame ? ctx.textures->blitSurface(tex) : nullptr;
            if (!blitDirect(ctx, from, src, dst, c)) SDL_RenderCopyF(ctx.sdl, tex, &src, &dst);
            return;
        }
        bool whole = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
        // Turned at the raster's own width, so a size that keeps changing does not make a raster a
        // frame; a raster within a pixel of the drawn size is copied unscaled.
        int w = tw, h = std::max(1, static_cast<int>(std::lround(tw * lv / lu)));
        // Only a whole texture is turned this way; a part of one goes to SDL_RenderCopyExF.
        if (SDL_Surface* t = whole && ctx.frame ? ctx.textures->turned(tex, angle, w, h, flip) : nullptr) {
            // The scale from raster to screen. A texture 100 wide drawn at 150 × 75 is turned at
            // 100 × 50 and enlarged by 1.5. The turned surface has its own bounds, so it is placed
            // by its centre.
            float k = std::fabs(lu - w) < 1 && std::fabs(lv - h) < 1 ? 1.0f : lu / w;
            SDL_FRect at{std::round(centre.x - t->w * k * 0.5f), std::round(centre.y - t->h * k * 0.5f),
                         std::round(t->w * k), std::round(t->h * k)};
            // A turned raster has nothing else to draw it by.
            if (blitDirect(ctx, t, {0, 0, t->w, t->h}, at, c, true)) return;
        }
        // The null centre makes SDL turn the image about the middle of dst, which is why dst was
        // built around centre.
        SDL_RenderCopyExF(ctx.sdl, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // The vertices carry the tint here, so a tint left on the texture by an earlier draw would be
    // applied on top of it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const SDL_Vertex v[4] = {vertex(corners[0], c, {uv.u0, uv.v0}), vertex(corners[1], c, {uv.u1, uv.v0}),
                             vertex(corners[2], c, {uv.u1, uv.v1}), vertex(corners[3], c, {uv.u0, uv.v1})};
    drawQuad(ctx, tex, v);
}

void fillRect(DrawContext& ctx, const Affine2D& m, const Rect& r, Color color) {
    if (!ctx.pixels || color.a <= 0.0f) return;
    SDL_Color c = toSdl(color);
    Vec2 p[4] = {m.apply({r.x, r.y + r.h}), m.apply({r.x + r.w, r.y + r.h}), m.apply({r.x + r.w, r.y}),
                 m.apply({r.x, r.y})};
    if (offScreen(ctx, p, 4)) return;
    // Upright rectangles snap to whole pixels so neighbours meet without gaps.
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f)
        for (Vec2& q : p)
            q = {std::round(q.x), std::round(q.y)};
    const SDL_Vertex v[4] = {vertex(p[0], c), vertex(p[1], c), vertex(p[2], c), vertex(p[3], c)};
    drawQuad(ctx, nullptr, v);
}

// With no indices, SDL takes the vertices three at a time as separate triangles.
void drawTriangles(DrawContext& ctx, SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices) {
    if (!ctx.pixels || vertices.empty()) return;
    ctx.flushClear();
    SDL_RenderGeometry(ctx.sdl, tex, vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

// Each point becomes two vertices, half a width to either side, so widths and colors need at least
// as many entries as pts.
void drawStrip(DrawContext& ctx, const std::vector<Vec2>& pts, const std::vector<float>& widths,
               const std::vector<Color>& colors) {
    size_t n = pts.size();
    if (n < 2) return;
    // The buffers keep their memory between calls on a thread; clearing them drops the previous
    // strip.
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear(), idx.clear();
    for (size_t i = 0; i < n; ++i) {
        // The direction at an inner point runs from its previous neighbour to its next; an end
        // point uses its single segment. If those two points coincide, a fixed normal avoids
        // dividing by zero.
        Vec2 a = pts[i > 0 ? i - 1 : 0], b = pts[i < n - 1 ? i + 1 : n - 1];
        Vec2 d = b - a;
        float len = d.length();
        Vec2 normal = len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
        // Mitre at inner points, limited so sharp turns do not spike.
        float scale = 1.0f;
        if (i > 0 && i < n - 1) {
            Vec2 d0 = pts[i] - pts[i - 1];
            float l0 = d0.length();
            if (l0 > 0) {
                Vec2 n0{-d0.y / l0, d0.x / l0};
                // The offset grows by one over this cosine to keep the strip's width through a
                // bend. Equal segments at a right angle give 0.707 and a scale of 1.41; at 0.25 or
                // below the scale stays at 4.
                float cosHalf = normal.dot(n0);
                scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
            }
        }
        Vec2 off = normal * (widths[i] * 0.5f * scale);
        SDL_Color c = toSdl(colors[i]);
        v.push_back(vertex(pts[i] + off, c));
        v.push_back(vertex(pts[i] - off, c));
        if (i > 0) {
            // k is this point's first vertex. At the second point k is 2, and the triangles are 0,
            // 1, 2 and 1, 3, 2.
            int k = static_cast<int>(i * 2);
            idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    drawTriangles(ctx, nullptr, v, idx);
}

// The point is in the rectangle's own space with y up, hence the flipped v. The test uses the
// hole's inner radius, so the soft rim counts as outside. With a width of 0.2, u = 0.6 is half a
// radius from a centre at 0.5.
bool inEllipseHole(const Rect& r, Vec2 p, const Material& mat) {
    float w = mat.getFloat("_Width"), h = mat.getFloat("_Height"), rate = mat.getFloat("_LengthRate");
    if (w <= 0 || h <= 0 || r.w == 0 || r.h == 0) return false;
    float u = (p.x - r.x) / r.w, v = 1.0f - (p.y - r.y) / r.h;
    float du = (u - mat.getFloat("_CenterX", 0.5f)) / w, dv = (v - mat.getFloat("_CenterY", 0.5f)) / h;
    return du * du + dv * dv < rate;
}

namespace {

// The upright mask as the software renderer likes it: plain fills round the hole's box and one
// texture, worked out per pixel, inside it (kept until the parameters or the size change).
bool drawUprightHole(DrawContext& ctx, const Affine2D& m, const Rect& r, Color color, const Material& mat) {
    // True means the mask is dealt with, even when there was nothing to draw. Turned or mirrored
    // rectangles are left to the mesh, since the sums below need u to run right and v to run down.
    if (!ctx.textures || std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 0 || m.d >= 0)
        return false;
    float cx = mat.getFloat("_CenterX", 0.5f), cy = mat.getFloat("_CenterY", 0.5f);
    float hw = mat.getFloat("_Width"), hh = mat.getFloat("_Height"), rate = mat.getFloat("_LengthRate");
    float soft = std::max(0.0f, mat.getFloat("_Softness", 0.05f));
    // The rectangle in pixels (y down), u and v running with x and y.
    Vec2 tl = m.apply({r.x, r.y + r.h}), br = m.apply({r.x + r.w, r.y});
    float pw = br.x - tl.x, ph = br.y - tl.y;
    if (pw <= 0 || ph <= 0) return true;
    SDL_Color c = toSdl(color);
    ctx.flushClear();
    SDL_SetRenderDrawColor(ctx.sdl, c.r, c.g, c.b, c.a);
    auto fill = [&](float x0, float y0, float x1, float y1) {
        x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, static_cast<float>(ctx.width)), y1 = std::min(y1, static_cast<float>(ctx.height));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1) - static_cast<int>(x0),
                      static_cast<int>(y1) - static_cast<int>(y0)};
        SDL_RenderFillRect(ctx.sdl, &rect);
    };
    float X0 = std::round(tl.x), Y0 = std::round(tl.y), X1 = std::round(br.x), Y1 = std::round(br.y);
    if (hw <= 0 || hh <= 0 || rate <= 0) {
        fill(X0, Y0, X1, Y1);
        return true;
    }
    // Radii are in units of the hole's half-width and half-height. The rate is compared with a
    // squared distance, hence the root.
    float r0 = std::sqrt(rate), r1 = r0 * (1.0f + soft);
    // At least a pixel of edge, so a hard hole is still smooth.
    float pixelRho = 1.0f / std::max(1.0f, std::min(hw * pw, hh * ph));
    float edge = std::max(r1 - r0, pixelRho);
    float reach = r0 + edge;
    // The box is rounded outwards so that it holds the whole soft edge. Its sides are whole
    // pixels, so the fills and the texture meet without a seam.
    float bx0 = std::clamp(std::floor(tl.x + (cx - reach * hw) * pw), X0, X1);
    float bx1 = std::clamp(std::ceil(tl.x + (cx + reach * hw) * pw), X0, X1);
    float by0 = std::clamp(std::floor(tl.y + (cy - reach * hh) * ph), Y0, Y1);
    float by1 = std::clamp(std::ceil(tl.y + (cy + reach * hh) * ph), Y0, Y1);
    // The top and bottom strips take the full width and the side strips just the height between
    // them. None overlap, as a translucent colour would show darker where it was laid twice.
    fill(X0, Y0, X1, by0);
    fill(X0, by1, X1, Y1);
    fill(X0, by0, bx0, by1);
    fill(bx1, by0, X1, by1);
    int w = static_cast<int>(bx1 - bx0), h = static_cast<int>(by1 - by0);
    if (w <= 0 || h <= 0) return true;
    // The opacity is left out because it is applied when the texture is drawn, so a fade can reuse
    // the pixels. Position enters only relative to the box, so an unclamped hole moved by whole
    // pixels keeps its key.
    const float key[] = {cx, cy,         hw,         hh,         rate,       soft,      pw,
                         ph, tl.x - bx0, tl.y - by0, float(c.r), float(c.g), float(c.b)};
    SDL_Texture* tex = ctx.textures->scratch(&mat, w, h, key, [&](uint32_t* px, int pitch) {
        Uint32 rgb = (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes, so rows are stepped through a byte pointer.
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<Uint8*>(px) + y * pitch);
            // The half pixel samples each pixel at its centre.
            float dv = ((by0 + y + 0.5f - tl.y) / ph - cy) / hh;
            for (int x = 0; x < w; ++x) {
                float du = ((bx0 + x + 0.5f - tl.x) / pw - cx) / hw;
                // From 0 at the hole's rim to 1 at the end of the edge, then eased at both ends. A
                // t of 0.25 becomes 0.156, an alpha of 40.
                float t = std::clamp((std::sqrt(du * du + dv * dv) - r0) / edge, 0.0f, 1.0f);
                t = t * t * (3 - 2 * t);
                row[x] = (Uint32(std::lround(t * 255)) << 24) | rgb;
            }
        }
    });
    if (!tex) return false;
    // The colour is already in the pixels, so a tint here would apply it twice.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_Rect dst{static_cast<int>(bx0), static_cast<int>(by0), w, h};
    SDL_RenderCopy(ctx.sdl, tex, nullptr, &dst);
    return true;
}

} // namespace

void drawEllipseHole(DrawContext& ctx, const Affine2D& m, const Rect& r, Color color, const Material& mat) {
    // Its scratch texture depends only on its parameters: nothing to keep up on unseen frames.
    if (!ctx.pixels || color.a <= 0.0f) return;
    if (drawUprightHole(ctx, m, r, color, mat)) return;
    float cx = mat.getFloat("_CenterX", 0.5f), cy = mat.getFloat("_CenterY", 0.5f);
    float hw = mat.getFloat("_Width"), hh = mat.getFloat("_Height"), rate = mat.getFloat("_LengthRate");
    float soft = std::max(0.0f, mat.getFloat("_Softness", 0.05f));
    // Solid rectangles around the hole's box (plain fills when upright); the mesh only inside the box.
    std::vector<std::pair<MaskPoly, Box>> polys;
    const Box whole{0, 0, 1, 1};
    if (hw <= 0 || hh <= 0 || rate <= 0) {
        polys.push_back({rectPoly(0, 0, 1, 1), whole});
    } else {
        constexpr int kSectors = 96;
        float r0 = std::sqrt(rate), r1 = r0 * (1.0f + soft);
        Box box{std::clamp(cx - r1 * hw, 0.0f, 1.0f), std::clamp(cy - r1 * hh, 0.0f, 1.0f),
                std::clamp(cx + r1 * hw, 0.0f, 1.0f), std::clamp(cy + r1 * hh, 0.0f, 1.0f)};
        // These strips do not overlap either, and those without area are skipped. The side strips
        // also need a box with some height.
        if (box.v0 > 0) polys.push_back({rectPoly(0, 0, 1, box.v0), whole});
        if (box.v1 < 1) polys.push_back({rectPoly(0, box.v1, 1, 1), whole});
        if (box.u0 > 0 && box.v1 > box.v0) polys.push_back({rectPoly(0, box.v0, box.u0, box.v1), whole});
        if (box.u1 < 1 && box.v1 > box.v0) polys.push_back({rectPoly(box.u1, box.v0, 1, box.v1), whole});
        // Far enough along every ray to pass the box's farthest corner, chords included.
        float far = r1;
        for (float u : {box.u0, box.u1})
            for (float v : {box.v0, box.v1})
                far = std::max(far, std::hypot((u - cx) / hw, (v - cy) / hh));
        // A chord's middle lies nearer the centre than its ends, by the cosine of half a sector.
        // Dividing by it makes up for that, and the rest is a small margin; clipping to the box
        // removes the excess.
        far = far / std::cos(kPi / kSectors) * 1.01f + 0.01f;
        auto at = [&](float rho, float th, float a) {
            return MaskPoint{cx + rho * hw * std::cos(th), cy + rho * hh * std::sin(th), a};
        };
        for (int i = 0; i < kSectors; ++i) {
            float t0 = 2 * kPi * i / kSectors, t1 = 2 * kPi * (i + 1) / kSectors;
            // The ring fades from clear at r0 to solid at r1, and the next piece carries on solid
            // to far. With no softness the ring has no area and is left out.
            if (r1 > r0) polys.push_back({{at(r0, t0, 0), at(r0, t1, 0), at(r1, t1, 1), at(r1, t0, 1)}, box});
            polys.push_back({{at(r1, t0, 1), at(r1, t1, 1), at(far, t1, 1), at(far, t0, 1)}, box});
        }
    }
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (auto& [p, box] : polys) {
        MaskPoly c = clipTo(std::move(p), box);
        // Sectors wholly outside the box end up with too few points to make a triangle.
        if (c.size() < 3) continue;
        int base = static_cast<int>(verts.size());
        for (const MaskPoint& q : c) {
            // Mask v runs down while the rectangle's y runs up, so v is turned over before the
            // matrix is applied.
            Vec2 px = m.apply({r.x + q.u * r.w, r.y + (1.0f - q.v) * r.h});
            verts.push_back(vertex(px, toSdl({color.r, color.g, color.b, color.a * q.a})));
        }
        // A fan from the first corner works because clipping a convex piece leaves it convex; five
        // corners give three triangles.
        for (int k = 1; k + 1 < static_cast<int>(c.size()); ++k)
            idx.insert(idx.end(), {base, base + k, base + k + 1});
    }
    drawTriangles(ctx, nullptr, verts, idx);
}

} // namespace engine::render
