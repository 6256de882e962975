/*
 * Draws a sprite, or a plain colour without one, over a layout's rectangle. drawUi first settles
 * the cases that need no raster, then gets a texture of the size askedSize works out and passes it
 * to the sliced, filled, radial or plain path. Frames without pixels go through drawUnseen, which
 * makes the same size request so that the cache still sees the image in use. The cache reference
 * image_ is shared by all these requests, and spriteVersion_ tells drawUnseen when the path has
 * changed.
 */
#include "engine/ui/Image.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

using render::Rect;

void Image::describe(FieldList<Image>& f) {
    f.inherit<Graphic>().field("sprite", &Image::sprite_, kSceneData);
    // Animated values pass through the setters, which clamp the fill and bump the sprite version
    // when the path changes.
    f.animate(
        "fillAmount", [](const Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.setFillAmount(v); });
    f.animateText(
        "sprite", [](const Image& i) { return i.sprite(); },
        [](Image& i, const std::string& v) { i.setSprite(v); });
    f.read([](Image& i, const nlohmann::json& j, ConfigContext&) {
        // Scene data writes the path past setSprite.
        ++i.spriteVersion_;
        std::string t = json::readString(j, "imageType", "");
        // A missing type keeps the current one, while an unknown name becomes Simple.
        if (!t.empty()) i.type = t == "sliced" ? Type::Sliced : t == "filled" ? Type::Filled : Type::Simple;
        std::string m = json::readString(j, "fillMethod", "");
        if (!m.empty())
            i.fillMethod = m == "vertical"             ? FillMethod::Vertical
                           : m.rfind("radial", 0) == 0 ? FillMethod::Radial360
                                                       : FillMethod::Horizontal;
        i.setFillAmount(json::readFloat(j, "fillAmount", i.fillAmount));
    });
    f.field("fillOrigin", &Image::fillOrigin, kSceneData)
        .field("fillClockwise", &Image::fillClockwise, kSceneData)
        .field("preserveAspect", &Image::preserveAspect, kSceneData);
    f.read([](Image& i, const nlohmann::json& j, ConfigContext&) {
        if (auto b = j.find("border"); b != j.end()) {
            // One number sets all four borders. An array must have exactly four entries, and those
            // that are not numbers count as 0; any other shape leaves the borders alone.
            if (b->is_number())
                std::fill(std::begin(i.border), std::end(i.border), b->get<float>());
            else if (b->is_array() && b->size() == 4)
                for (int k = 0; k < 4; ++k)
                    i.border[k] = (*b)[k].is_number() ? (*b)[k].get<float>() : 0.0f;
        }
        if (auto m = j.find("material"); m != j.end())
            if (auto* lib = i.node().scene().service<render::Materials>()) i.material = lib->fromJson(*m);
    });
    f.field("alphaHitThreshold", &Image::alphaHitThreshold, kSceneData);
}

// Shrinks the rectangle to the sprite's proportions and centres it. A 200 × 100 sprite has a = 2:
// in a 300 × 100 rectangle it becomes 200 wide and moves 50 right, in a 100 × 100 one it becomes
// 50 high and moves 25 up. Without a usable natural size the whole rectangle is kept.
Rect Image::fitted(const Rect& r, render::DrawContext* ctx) const {
    if (!preserveAspect || !ctx || r.w <= 0 || r.h <= 0) return r;
    auto n = ctx->textures->naturalSize(image_, sprite_);
    if (!n || n->y <= 0) return r;
    float a = n->x / n->y;
    if (r.w / r.h > a) return {r.x + (r.w - r.h * a) * 0.5f, r.y, r.h * a, r.h};
    return {r.x, r.y + (r.h - r.w / a) * 0.5f, r.w, r.w / a};
}

bool Image::askedSize(render::DrawContext& ctx, const UiLayout& l, Rect& r, int& w, int& h) const {
    if (type == Type::Sliced) {
        // One sprite pixel to a canvas unit, whatever the rectangle.
        auto natural = ctx.textures->naturalSize(image_, sprite_);
        if (!natural) return false;
        // The raster covers the whole sprite at the canvas's scale, so a 64 pixel side at k = 1.5
        // asks for 96 pixels; drawSliced cuts the pieces out of it.
        float k = render::pixelLength(l.toPixels, {1, 0});
        r = l.rect;
        w = static_cast<int>(std::ceil(natural->x * k)), h = static_cast<int>(std::ceil(natural->y * k));
        return true;
    }
    r = fitted(l.rect, &ctx);
    // The small subtraction absorbs float noise: a length of 100.004 would otherwise round up to
    // 101 and ask for a different raster.
    w = static_cast<int>(std::ceil(render::pixelLength(l.toPixels, {r.w, 0}) - 0.01f));
    h = static_cast<int>(std::ceil(render::pixelLength(l.toPixels, {0, r.h}) - 0.01f));
    return w > 0 && h > 0;
}

void Image::drawUnseen(render::DrawContext& ctx, const UiLayout& l) {
    // The key holds turn and scale but no position, so an image that merely moves keeps its
    // earlier answer. The comparison leaves out pw, ph and asks, which are results.
    Unseen now{spriteVersion_, type,         preserveAspect, l.rect.w,    l.rect.h,
               l.toPixels.a,   l.toPixels.b, l.toPixels.c,   l.toPixels.d};
    bool fresh = !(now == unseen_) || !ctx.textures->holds(image_);
    if (fresh) {
        Rect r;
        now.asks = askedSize(ctx, l, r, now.pw, now.ph);
        unseen_ = now;
    }
    // With an unchanged request touch is enough; get runs when the request is fresh or touch
    // returns false.
    if (!unseen_.asks || (!fresh && ctx.textures->touch(image_, unseen_.pw, unseen_.ph))) return;
    ctx.textures->get(image_, sprite_, unseen_.pw, unseen_.ph, false);
}

void Image::drawUi(render::DrawContext& ctx, const UiLayout& l, float alpha) {
    Color c = drawColor(alpha);
    // Comes before the unseen path too, so a fully transparent image asks the cache for nothing.
    if (c.a <= 0.0f) return;
    if (material && material->shader == render::Material::kEllipseHole)
        return render::drawEllipseHole(ctx, l.toPixels, l.rect, c, *material);
    // A frame nobody looks at keeps the size but makes no raster, and draws nothing.
    if (!ctx.pixels) {
        if (!sprite_.empty()) drawUnseen(ctx, l);
        return;
    }
    Rect r = l.rect;
    SDL_Texture* tex = nullptr;
    if (!sprite_.empty()) {
        int pw = 0, ph = 0;
        if (!askedSize(ctx, l, r, pw, ph)) return;
        tex = ctx.textures->get(image_, sprite_, pw, ph, true);
        // Stops here because a null texture means plain colour further down, and the image would
        // appear as a solid block.
        if (!tex) return;
        if (type == Type::Sliced) return drawSliced(ctx, l, c, tex);
    }
    // A full fill needs no cutting and takes the plain path.
    if (type == Type::Filled && fillAmount < 1.0f)
        return fillMethod == FillMethod::Radial360 ? drawRadial(ctx, tex, l, r, c)
                                                   : drawFilled(ctx, tex, l, r, c);
    paint(ctx, tex, l, r, c, {});
}

void Image::paint(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const Rect& r, Color c,
                  render::UvRect uv) {
    if (tex)
        render::drawImage(ctx, tex, l.toPixels, r, c, uv);
    else
        render::fillRect(ctx, l.toPixels, r, c);
}

// Cuts rectangle and texture by the same share, so the sprite is uncovered and not squeezed. With
// f = 0.25 and a width of 200, filling from the left draws 50 units with u from 0 to 0.25; from
// the right it starts at x + 150 with u from 0.75 to 1.
void Image::drawFilled(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const Rect& r,
                       Color c) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    Rect part = r;
    render::UvRect uv;
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.w = r.w * f;
        if (fromFar)
            part.x = r.x + r.w - part.w, uv.u0 = 1 - f;
        else
            uv.u1 = f;
    } else {
        part.h = r.h * f;
        // Texture rows run down while the rectangle's y runs up.
        if (fromFar)
            part.y = r.y + r.h - part.h, uv.v1 = f;
        else
            uv.v0 = 1 - f;
    }
    paint(ctx, tex, l, part, c, uv);
}

// Builds a fan of triangles around the centre whose outer points lie on the rectangle's edge.
// Angles are in degrees with y up, and steps are measured from the start along the fill direction.
void Image::drawRadial(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const Rect& r,
                       Color c) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    const float starts[4] = {-90, 0, 90, 180};
    float start = starts[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 360.0f;
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    Vec2 centre{r.x + hw, r.y + hh};
    // The sweep's ends and every corner inside it: between them the edge is straight.
    std::vector<float> steps{0, sweep};
    float corner = std::atan2(hh, hw) * kRadToDeg;
    for (float a : {corner, 180 - corner, 180 + corner, 360 - corner}) {
        // Turns a corner's angle into its distance along the sweep; adding 720 keeps fmod's input
        // positive. Starting at the top (90) and going clockwise over a quarter of a square, the
        // corner at 45 gives 45 and is kept, while the one at 135 gives 315 and lies outside the
        // sweep of 90.
        float s = std::fmod(dir * (a - start) + 720.0f, 360.0f);
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    // Each triangle joins neighbouring steps, so they must be in order or the triangles would
    // overlap.
    std::sort(steps.begin(), steps.end());
    SDL_Color col = render::toSdl(c);
    auto vertexAt = [&](Vec2 p) {
        Vec2 px = l.toPixels.apply(p);
        return SDL_Vertex{{px.x, px.y}, col, {(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}};
    };
    std::vector<SDL_Vertex> v{vertexAt(centre)};
    std::vector<int> idx;
    for (float s : steps) {
        float a = (start + dir * s) * kDegToRad;
        Vec2 d{std::cos(a), std::sin(a)};
        // The distance to the edge is the shorter of the ways to the vertical and horizontal
        // sides; the 1e-6 test avoids dividing by a zero component.
        float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                           std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
        v.push_back(vertexAt(centre + d * t));
        int n = static_cast<int>(v.size());
        // Vertex 0 is the centre, so the first triangle needs three vertices and each later step
        // adds one more.
        if (n >= 3) idx.insert(idx.end(), {0, n - 2, n - 1});
    }
    if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
    render::drawTriangles(ctx, tex, v, idx);
}

void Image::drawSliced(render::DrawContext& ctx, const UiLayout& l, Color c, SDL_Texture* tex) {
    auto natural = ctx.textures->naturalSize(image_, sprite_);
    if (!natural) return;
    const Rect& r = l.rect;
    float L = border[0], B = border[1], R = border[2], T = border[3];
    // Borders wider than the rectangle shrink together.
    float sx = L + R > r.w && L + R > 0 ? r.w / (L + R) : 1.0f,
          sy = B + T > r.h && B + T > 0 ? r.h / (B + T) : 1.0f;
    float xs[4] = {r.x, r.x + L * sx, r.x + r.w - R * sx, r.x + r.w};
    float ys[4] = {r.y, r.y + B * sy, r.y + r.h - T * sy, r.y + r.h};
    // Texture cuts use the unshrunk borders, so a shrunken border shows its whole strip of the
    // sprite. With L = R = 10 on a sprite 40 wide they fall at 0, 0.25, 0.75 and 1.
    float us[4] = {0, L / natural->x, 1 - R / natural->x, 1};
    // Runs from 1 to 0 because texture rows go down while ys goes up; this is why each piece takes
    // vs[j + 1] as its upper edge.
    float vs[4] = {1, 1 - B / natural->y, T / natural->y, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.w <= 0 || piece.h <= 0) continue;
            render::drawImage(ctx, tex, l.toPixels, piece, c, {us[i], vs[j + 1], us[i + 1], vs[j]});
        }
}

bool Image::hitTest(const UiLayout& l, Vec2 local) {
    if (alphaHitThreshold <= 0 || sprite_.empty()) return true;
    auto* r = node().scene().service<render::Renderer>();
    // Without a renderer there is no alpha to read, so the whole rectangle counts as hit.
    if (!r || l.rect.w <= 0 || l.rect.h <= 0) return true;
    float u = (local.x - l.rect.x) / l.rect.w, v = 1 - (local.y - l.rect.y) / l.rect.h;
    return r->textures().alphaAt(sprite_, u, v) >= alphaHitThreshold;
}

} // namespace engine::ui
