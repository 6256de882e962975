// A UI image: a sprite (or a plain colour without one) stretched over its rectangle, nine-sliced, or
// filled horizontally, vertically or radially; with a material it can be the elliptical-hole overlay.
#pragma once

#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::render {
struct Material;
}

namespace engine::ui {

class Image : public ComponentOf<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: the sprite's borders in its own pixels (left, bottom, right, top), drawn one sprite pixel
    // to a canvas unit.
    float border[4] = {0, 0, 0, 0};
    std::shared_ptr<render::Material> material;
    // Above 0, the sprite's alpha under the pointer must reach this for the image to catch it.
    float alphaHitThreshold = 0;

    const std::string& sprite() const { return sprite_; }
    // Clips set their sprite every frame: the same path again costs no copy.
    void setSprite(std::string_view path) {
        if (sprite_ != path) sprite_.assign(path), ++spriteVersion_;
    }
    void setFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }

    static void describe(FieldList<Image>& f);
    void drawUi(render::DrawContext& ctx, const UiLayout& layout, float alpha) override;
    bool hitTest(const UiLayout& layout, Vec2 local) override;

private:
    void drawFilled(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const render::Rect& r,
                    Color c);
    void drawRadial(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const render::Rect& r,
                    Color c);
    // The texture's part uv over r, or r in the plain colour without a texture.
    static void paint(render::DrawContext& ctx, SDL_Texture* tex, const UiLayout& l, const render::Rect& r,
                      Color c, render::UvRect uv);
    void drawSliced(render::DrawContext& ctx, const UiLayout& l, Color c, SDL_Texture* tex);
    render::Rect fitted(const render::Rect& r, render::DrawContext* ctx) const;
    // The rectangle the sprite is drawn over and the raster size w × h asked of the cache for it (the
    // whole sprite when nine-sliced); false when none is asked for.
    bool askedSize(render::DrawContext& ctx, const UiLayout& l, render::Rect& r, int& w, int& h) const;
    // Draws on unseen frames when only the size's stamp has to move, which is most of them.
    void drawUnseen(render::DrawContext& ctx, const UiLayout& l);

    std::string sprite_;
    uint32_t spriteVersion_ = 0; // moves with every new path, so unseen frames need not compare them
    mutable render::TextureCache::Ref image_;
    // What an unseen frame asked for last and what from: the image, its kind, the rectangle's size and
    // the layout's turn and scale.
    struct Unseen {
        uint32_t sprite = UINT32_MAX;
        Type type = Type::Simple;
        bool preserveAspect = false;
        float w = 0, h = 0, a = 0, b = 0, c = 0, d = 0;
        int pw = 0, ph = 0;
        bool asks = false;
        bool operator==(const Unseen& o) const {
            return sprite == o.sprite && type == o.type && preserveAspect == o.preserveAspect && w == o.w &&
                   h == o.h && a == o.a && b == o.b && c == o.c && d == o.d;
        }
    };
    Unseen unseen_;
};

} // namespace engine::ui
