// A sprite on a node: an SVG or PNG by resource path, sized in world units (or by pixels per unit),
// with pivot, flips, tint and an optional material (the elliptical-hole overlay).
#pragma once

#include "engine/render/Draw.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <optional>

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
    void setSprite(std::string path) { sprite_ = std::move(path); }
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
};

} // namespace engine::render
