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
        if (sprite_ != path) sprite_.assign(path), ++spriteVersion_;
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

    // Draws on unseen frames when only the size's stamp has to move, which is most of them.
    void drawUnseen(DrawContext& ctx);

    std::string sprite_;
    uint32_t spriteVersion_ = 0; // moves with every new path, so unseen frames need not compare them
    mutable TextureCache::Ref image_;
    // What an unseen frame worked out last: the rectangle's size from the image, size and pixels per
    // unit; the drawn size from the view's and the world's turn and scale.
    struct Unseen {
        uint32_t sprite = UINT32_MAX;
        Vec2 size;
        float pixelsPerUnit = 0;
        bool sized = false;
        float w = 0, h = 0;
        uint64_t linear = 0;
        float a = 0, b = 0, c = 0, d = 0;
        int pw = 0, ph = 0;
    };
    Unseen unseen_;
};

} // namespace engine::render
