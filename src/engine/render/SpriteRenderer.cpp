/*
 * Sizes and draws a sprite image. sizeIn finds the size in world units, rectOf places it around
 * the pivot, and the number of pixels it covers decides which raster is asked of the texture
 * cache. Visible frames draw that raster; unseen ones only request it, reusing the numbers in
 * unseen_ while their inputs stay the same. Every change of the path must move spriteVersion_, or
 * unseen frames would keep the old image's rectangle.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine::render {

void SpriteRenderer::describe(FieldList<SpriteRenderer>& f) {
    f.field("sprite", &SpriteRenderer::sprite_, kSceneData)
        .field("size", &SpriteRenderer::size, kSceneData)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit, kSceneData)
        .field("pivot", &SpriteRenderer::pivot, kSceneData)
        .field("flipX", &SpriteRenderer::flipX, kSceneData)
        .field("flipY", &SpriteRenderer::flipY, kSceneData)
        .field("color", &SpriteRenderer::color, kSceneData | kAnimated);
    // Animation gets its own accessors for the path so that its writes go through setSprite and
    // move the version.
    f.animateText(
        "sprite", [](const SpriteRenderer& s) { return s.sprite(); },
        [](SpriteRenderer& s, const std::string& v) { s.setSprite(v); });
    f.read([](SpriteRenderer& s, const nlohmann::json& j, ConfigContext&) {
        // Scene data writes the path past setSprite.
        ++s.spriteVersion_;
        // Without a Materials service the material stays as it was. A value that is neither string
        // nor object, such as a number, sets it to null.
        if (auto m = j.find("material"); m != j.end())
            if (auto* lib = s.node().scene().service<Materials>()) s.material = lib->fromJson(*m);
    });
    f.inherit<Drawable>();
}

std::optional<Vec2> SpriteRenderer::worldSize() const {
    // With no renderer there is no cache to ask, so only an explicitly set size can give a result.
    auto* r = node().scene().service<Renderer>();
    return sizeIn(r ? &r->textures() : nullptr);
}

std::optional<Vec2> SpriteRenderer::sizeIn(TextureCache* cache) const {
    if (size.x > 0 && size.y > 0) return size;
    auto natural = cache && !sprite_.empty() ? cache->naturalSize(image_, sprite_) : std::nullopt;
    // While the image's size is unknown, a size with one positive side is returned as it stands,
    // the other side not filled in.
    if (!natural) return size.x > 0 || size.y > 0 ? std::optional<Vec2>(size) : std::nullopt;
    // A 200 by 100 image at 100 pixels per unit gives 2 by 1. With only a width of 4 set, the
    // height becomes 4 * 100 / 200 = 2.
    Vec2 s = *natural / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f);
    // One side given: the other keeps the image's aspect.
    if (size.x > 0) return Vec2{size.x, size.x * natural->y / natural->x};
    if (size.y > 0) return Vec2{size.y * natural->x / natural->y, size.y};
    return s;
}

std::optional<Rect> SpriteRenderer::localRect() const {
    return rectOf(worldSize());
}

std::optional<Rect> SpriteRenderer::rectOf(std::optional<Vec2> s) const {
    if (!s) return std::nullopt;
    // The pivot is a fraction of the size: 0.5, 0.5 on a 2 by 1 sprite puts the corner at -1, -0.5
    // and the node's origin in the centre.
    return Rect{-pivot.x * s->x, -pivot.y * s->y, s->x, s->y};
}

void SpriteRenderer::drawUnseen(DrawContext& ctx) {
    // The rectangle changes only with the image, its size or the cache it is read from.
    Unseen& u = unseen_;
    // The stamp starts at UINT32_MAX and versions at 0, so the first call counts as fresh.
    bool fresh = u.sprite != spriteVersion_ || u.size != size || u.pixelsPerUnit != pixelsPerUnit ||
                 !ctx.textures->holds(image_);
    if (fresh) {
        auto s = sizeIn(ctx.textures);
        u.sprite = spriteVersion_, u.size = size, u.pixelsPerUnit = pixelsPerUnit, u.sized = s.has_value();
        if (s) u.w = s->x, u.h = s->y;
    }
    if (!u.sized) return;
    // The drawn size: moving the sprite leaves it alone, a turn or scale above it or the view does not.
    Affine2D view = ctx.view(ctx.z);
    uint64_t linear = node().linearVersion();
    if (fresh || linear != u.linear || view.a != u.a || view.b != u.b || view.c != u.c || view.d != u.d) {
        Affine2D m = view * node().worldMatrix();
        // Rounds up to whole pixels with a little slack: 64.005 gives 64 and 64.5 gives 65, so
        // float noise does not ask for a larger raster.
        u.pw = static_cast<int>(std::ceil(pixelLength(m, {u.w, 0}) - 0.01f));
        u.ph = static_cast<int>(std::ceil(pixelLength(m, {0, u.h}) - 0.01f));
        u.linear = linear, u.a = view.a, u.b = view.b, u.c = view.c, u.d = view.d;
    }
    // touch receives image_ but not the path, so after a change it is skipped and get, which takes
    // sprite_, runs instead.
    if (u.pw <= 0 || u.ph <= 0 || (!fresh && ctx.textures->touch(image_, u.pw, u.ph))) return;
    ctx.textures->get(image_, sprite_, u.pw, u.ph, false);
}

void SpriteRenderer::draw(DrawContext& ctx) {
    bool hole = material && material->shader == Material::kEllipseHole;
    // The hole is drawn from rectangle, colour and material, so it needs no sprite path.
    if (sprite_.empty() && !hole) return;
    // A frame nobody sees needs only the drawn size, and an ellipse hole not even that.
    if (!ctx.pixels) {
        if (!hole) drawUnseen(ctx);
        return;
    }
    auto r = rectOf(sizeIn(ctx.textures));
    if (!r) return;
    Affine2D m = ctx.view(ctx.z) * node().worldMatrix();
    if (hole) return drawEllipseHole(ctx, m, *r, color, *material);
    // Keep this rounding equal to drawUnseen's, so that a raster requested on an unseen frame has
    // the size asked for here.
    int pw = static_cast<int>(std::ceil(pixelLength(m, {r->w, 0}) - 0.01f));
    int ph = static_cast<int>(std::ceil(pixelLength(m, {0, r->h}) - 0.01f));
    if (pw <= 0 || ph <= 0) return;
    drawImage(ctx, ctx.textures->get(image_, sprite_, pw, ph, true), m, *r, color, {}, flipX, flipY);
}

} // namespace engine::render
