// Fonts by resource path and pixel size, each with a glyph atlas filled on demand: a glyph is
// rendered once (white, so vertex colours tint it) and every label of that size shares it.
#pragma once

#include <SDL_rect.h>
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
    SDL_Rect rect{}; // pixels in the page
    int offsetX = 0; // ink's left edge from the pen
    int offsetY = 0; // ink's top edge below the line's top
    int advance = 0;
};

class FontFace {
public:
    FontFace(TTF_Font* font, SDL_Renderer* sdl, int pixelSize);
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
    SDL_Texture* page(int i) const {
        return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[i].texture : nullptr;
    }
    int pageSize() const { return kPage; }
    size_t pageCount() const { return pages_.size(); }

private:
    static constexpr int kPage = 1024;
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 1, y = 1, rowHeight = 0;
    };
    bool place(int w, int h, int& page, SDL_Rect& at);

    TTF_Font* font_;
    SDL_Renderer* sdl_;
    int pixelSize_, ascent_, height_, lineSkip_;
    std::vector<Page> pages_;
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

private:
    SDL_Renderer* sdl_;
    const Resources* resources_;
    bool ttf_ = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, bool> missing_;
};

} // namespace engine::render
