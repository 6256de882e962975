// A sprite on a node: an SVG or PNG by resource path, sized in world units (or by pixels per unit),
// with pivot, flips, tint and an optional material (the elliptical-hole overlay).
#pragma once

#include "engine/render/Draw.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine::render {

struct Material;

class SpriteRenderer : public ComponentOf<SpriteRenderer, Drawable> {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    // World units; zero takes the image's own size divided by pixelsPerUnit.
    Vec2 size;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false, flipY = false;
    Color color = Color::white();
    std::shared_ptr<Material> material;

    const std::string& sprite() const { return sprite_; }
    // Clips set their sprite every frame: the same path again costs no copy.
    void setSprite(std::string_view path) {
        if (sprite_ != path) sprite_.assign(path);
    }
    // The drawn size in world units before the node's scale; nullopt while the image is unknown.
    std::optional<Vec2> worldSize() const;
    // The sprite's rectangle in the node's local units.
    std::optional<Rect> localRect() const;

    static void describe(FieldList<SpriteRenderer>& f);
    void draw(DrawContext& ctx) override;

private:
    std::optional<Vec2> sizeIn(TextureCache* cache) const;
    std::optional<Rect> rectOf(std::optional<Vec2> worldSize) const;

    std::string sprite_;
    mutable TextureCache::Ref image_;
    // The drawn size on unseen frames and what it was worked out from (the view's and the world's
    // turn and scale, the rectangle).
    struct Pixels {
        uint64_t linear = 0;
        float a = 0, b = 0, c = 0, d = 0, w = 0, h = 0;
        int pw = 0, ph = 0;
        bool operator==(const Pixels& o) const {
            return linear == o.linear && a == o.a && b == o.b && c == o.c && d == o.d && w == o.w && h == o.h;
        }
    };
    Pixels unseen_;
};

} // namespace engine::render
