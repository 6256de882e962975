// Fonts by resource path and pixel size. Every size of a font shares one glyph atlas, filled and
// grown on demand: a glyph is rendered once (white, so vertex colours tint it) and every label of
// that size shares it.
#pragma once

#include <SDL_rect.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Resources;
}

namespace engine::render {

struct Glyph {
    int page = -1;   // atlas page; -1 for a glyph without ink (a space)
    SDL_Rect rect{}; // pixels in the page (pages grow; their first pixels stay where they are)
    int offsetX = 0; // ink's left edge from the pen
    int offsetY = 0; // ink's top edge below the line's top
    int advance = 0;
};

// Glyph coverage in pages that start small and double until kMaxSide; the 8-bit coverage is kept
// to fill the page's texture again when it grows.
class GlyphAtlas {
public:
    static constexpr int kFirstSide = 256, kMaxSide = 2048;
    explicit GlyphAtlas(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Places w × h pixels of coverage (one byte a pixel, pitch in bytes); false when it cannot.
    bool add(int w, int h, const uint8_t* coverage, int pitch, int& page, SDL_Rect& at);
    SDL_Texture* texture(int page) const;
    int side(int page) const;
    size_t pageCount() const { return pages_.size(); }
    size_t bytes() const; // coverage and texture pixels

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int side = 0;
        std::vector<uint8_t> coverage;
        int x = 1, y = 1, rowHeight = 0;
    };
    bool fits(Page& p, int w, int h, SDL_Rect& at);
    bool grow(Page& p);
    void upload(Page& p, const SDL_Rect& r);

    SDL_Renderer* sdl_;
    std::vector<Page> pages_;
};

class FontFace {
public:
    FontFace(TTF_Font* font, GlyphAtlas* atlas, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The glyph for ch; a character the font lacks shows as '?'.
    const Glyph& glyph(char32_t ch);
    int kerning(char32_t a, char32_t b) const;
    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int height() const { return height_; }
    int lineSkip() const { return lineSkip_; }
    SDL_Texture* page(int i) const { return atlas_ ? atlas_->texture(i) : nullptr; }
    // A page's side in pixels now; glyph rectangles are divided by it to draw.
    int pageSize(int i) const { return atlas_ ? atlas_->side(i) : 1; }
    size_t pageCount() const { return atlas_ ? atlas_->pageCount() : 0; }

private:
    TTF_Font* font_;
    GlyphAtlas* atlas_;
    int pixelSize_, ascent_, height_, lineSkip_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class Fonts {
public:
    // The font everything uses unless it names another: CJK and Latin in one face.
    static constexpr const char* kDefault = "fonts/wqy-microhei";

    Fonts(SDL_Renderer* sdl, const Resources* resources);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    void setResources(const Resources* r) { resources_ = r; }

    // Null (logged once) when the font cannot be found or opened.
    FontFace* face(const std::string& path, int pixelSize);
    // A label's hold on its face, so a label asking each frame for the same one looks nothing up.
    class Held {
        friend class Fonts;
        uint64_t fonts_ = 0;
        std::string path_;
        int pixelSize_ = 0;
        FontFace* face_ = nullptr;
    };
    FontFace* face(Held& held, const std::string& path, int pixelSize);
    // Bytes held in glyph atlases.
    size_t atlasBytes() const;

private:
    struct Font {
        std::unique_ptr<GlyphAtlas> atlas;
        std::map<int, std::unique_ptr<FontFace>> sizes;
        bool missing = false;
    };
    SDL_Renderer* sdl_;
    const Resources* resources_;
    bool ttf_ = false;
    uint64_t id_; // tells a Held from another Fonts, even one at the same address
    // Transparent, so looking a face up each frame makes no key.
    std::map<std::string, Font, std::less<>> fonts_;
};

} // namespace engine::render
