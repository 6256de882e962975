#include "engine/render/Fonts.h"

#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <spdlog/spdlog.h>

namespace engine::render {

FontFace::FontFace(TTF_Font* font, SDL_Renderer* sdl, int pixelSize)
    : font_(font), sdl_(sdl), pixelSize_(pixelSize), ascent_(TTF_FontAscent(font)),
      height_(TTF_FontHeight(font)), lineSkip_(TTF_FontLineSkip(font)) {}

FontFace::~FontFace() {
    for (auto& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    TTF_CloseFont(font_);
}

bool FontFace::place(int w, int h, int& page, SDL_Rect& at) {
    if (w + 2 > kPage || h + 2 > kPage) return false;
    for (size_t i = 0;; ++i) {
        if (i == pages_.size()) {
            Page p;
            p.texture = sdl_ ? SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 kPage, kPage)
                             : nullptr;
            if (!p.texture) return false;
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            std::vector<Uint32> clear(static_cast<size_t>(kPage) * kPage, 0);
            SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPage * 4);
            pages_.push_back(p);
        }
        Page& p = pages_[i];
        if (p.x + w + 1 > kPage) p.x = 1, p.y += p.rowHeight + 1, p.rowHeight = 0;
        if (p.y + h + 1 > kPage) continue;
        at = {p.x, p.y, w, h};
        page = static_cast<int>(i);
        p.x += w + 1;
        p.rowHeight = std::max(p.rowHeight, h);
        return true;
    }
}

const Glyph& FontFace::glyph(char32_t ch) {
    auto it = glyphs_.find(ch);
    if (it != glyphs_.end()) return it->second;
    if (ch != U'?' && !TTF_GlyphIsProvided32(font_, ch)) return glyphs_[ch] = glyph(U'?');
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(font_, ch, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = adv;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
        // Keep only the inked box; the surface's left edge sits at the pen plus any negative bearing.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] >> 24)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        if (x1 >= 0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            SDL_Rect at;
            int page;
            if (place(w, h, page, at)) {
                auto* src = static_cast<const Uint8*>(s->pixels) + y0 * s->pitch + x0 * 4;
                SDL_UpdateTexture(pages_[page].texture, &at, src, s->pitch);
                g.page = page;
                g.rect = at;
                g.offsetX = x0 + std::min(0, minx);
                g.offsetY = y0;
            }
        }
        SDL_FreeSurface(s);
    }
    return glyphs_[ch] = g;
}

int FontFace::kerning(char32_t a, char32_t b) const {
    return TTF_GetFontKerningSizeGlyphs32(font_, a, b);
}

Fonts::Fonts(SDL_Renderer* sdl, const Resources* resources) : sdl_(sdl), resources_(resources) {
    // Counted by SDL_ttf: each Fonts holds one reference.
    ttf_ = TTF_Init() == 0;
}

Fonts::~Fonts() {
    faces_.clear();
    if (ttf_) TTF_Quit();
}

FontFace* Fonts::face(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(path, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!ttf_ || missing_.count(path)) return nullptr;
    auto file = resources_ ? resources_->locate(path, {".ttc", ".ttf", ".otf"}) : std::nullopt;
    TTF_Font* f = file ? TTF_OpenFontIndex(file->c_str(), pixelSize, 0) : nullptr;
    if (!f) {
        spdlog::error("font \"{}\" {}", path,
                      file ? std::string("cannot be opened: ") + TTF_GetError() : "not found");
        missing_[path] = true;
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(f, sdl_, pixelSize);
    FontFace* out = face.get();
    faces_[key] = std::move(face);
    return out;
}

} // namespace engine::render
