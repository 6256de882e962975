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
    f.animateText(
        "sprite", [](const SpriteRenderer& s) { return s.sprite(); },
        [](SpriteRenderer& s, const std::string& v) { s.setSprite(v); });
    f.read([](SpriteRenderer& s, const nlohmann::json& j, ConfigContext&) {
        if (auto m = j.find("material"); m != j.end())
            if (auto* lib = s.node().scene().service<Materials>()) s.material = lib->fromJson(*m);
    });
    f.inherit<Drawable>();
}

std::optional<Vec2> SpriteRenderer::worldSize() const {
    auto* r = node().scene().service<Renderer>();
    return sizeIn(r ? &r->textures() : nullptr);
}

std::optional<Vec2> SpriteRenderer::sizeIn(TextureCache* cache) const {
    if (size.x > 0 && size.y > 0) return size;
    auto natural = cache && !sprite_.empty() ? cache->naturalSize(image_, sprite_) : std::nullopt;
    if (!natural) return size.x > 0 || size.y > 0 ? std::optional<Vec2>(size) : std::nullopt;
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
    return Rect{-pivot.x * s->x, -pivot.y * s->y, s->x, s->y};
}

void SpriteRenderer::draw(DrawContext& ctx) {
    bool hole = material && material->shader == Material::kEllipseHole;
    if (sprite_.empty() && !hole) return;
    auto r = rectOf(sizeIn(ctx.textures));
    if (!r) return;
    Affine2D view = ctx.view(ctx.z);
    // A frame nobody sees needs only the drawn size, which moving the sprite leaves alone: it is
    // worked out again when a turn or scale above it, the view or the rectangle changes.
    if (!ctx.pixels && !hole) {
        uint64_t linear = node().linearVersion();
        Pixels now{linear, view.a, view.b, view.c, view.d, r->w, r->h};
        if (!(now == unseen_)) {
            Affine2D m = view * node().worldMatrix();
            now.pw = static_cast<int>(std::ceil(pixelLength(m, {r->w, 0}) - 0.01f));
            now.ph = static_cast<int>(std::ceil(pixelLength(m, {0, r->h}) - 0.01f));
            unseen_ = now;
        }
        if (unseen_.pw > 0 && unseen_.ph > 0)
            ctx.textures->get(image_, sprite_, unseen_.pw, unseen_.ph, false);
        return;
    }
    Affine2D m = view * node().worldMatrix();
    if (hole) return drawEllipseHole(ctx, m, *r, color, *material);
    int pw = static_cast<int>(std::ceil(pixelLength(m, {r->w, 0}) - 0.01f));
    int ph = static_cast<int>(std::ceil(pixelLength(m, {0, r->h}) - 0.01f));
    if (pw <= 0 || ph <= 0) return;
    // A frame nobody looks at needs no raster: making one costs more than the rest of the frame.
    drawImage(ctx, ctx.textures->get(image_, sprite_, pw, ph, ctx.pixels), m, *r, color, {}, flipX, flipY);
}

} // namespace engine::render
