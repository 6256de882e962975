/*
 * Turns a character at a font size into a rectangle of an atlas page. A lookup goes from path to
 * Font, from size to FontFace, then from character to Glyph; each is made on first use and kept,
 * and a font that fails to open is remembered too. All sizes of one font write to the same pages.
 * Placing a new glyph can replace a page's texture, so ask for textures and sides after the glyphs
 * they serve.
 */
#include "engine/render/Fonts.h"

#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <atomic>
#include <spdlog/spdlog.h>

namespace engine::render {

GlyphAtlas::~GlyphAtlas() {
    for (auto& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

// Page -1, a glyph without ink, gives null here and a side of 1 below, so dividing by the side
// stays defined.
SDL_Texture* GlyphAtlas::texture(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].texture : nullptr;
}

int GlyphAtlas::side(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].side : 1;
}

size_t GlyphAtlas::bytes() const {
    size_t n = 0;
    for (const Page& p : pages_)
        n += p.coverage.size() * 5; // a byte of coverage and four of texture a pixel
    return n;
}

bool GlyphAtlas::fits(Page& p, int w, int h, SDL_Rect& at) {
    int x = p.x, y = p.y, row = p.rowHeight;
    if (x + w + 1 > p.side) x = 1, y += row + 1, row = 0;
    if (y + h + 1 > p.side) return false;
    at = {x, y, w, h};
    // The cursor is stored only on success, so a page that was full can grow and be tried again
    // from the same shelf. The extra 1 leaves a blank column: a 10-pixel glyph at x = 1 puts the
    // next one at 12.
    p.x = x + w + 1, p.y = y, p.rowHeight = std::max(row, h);
    return true;
}

void GlyphAtlas::upload(Page& p, const SDL_Rect& r) {
    // White with the coverage as alpha, so vertex colours tint it.
    std::vector<Uint32> argb(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
    for (int y = 0; y < r.h; ++y) {
        const uint8_t* row = p.coverage.data() + static_cast<size_t>(r.y + y) * p.side + r.x;
        for (int x = 0; x < r.w; ++x)
            argb[static_cast<size_t>(y) * r.w + x] = static_cast<Uint32>(row[x]) << 24 | 0xffffff;
    }
    SDL_UpdateTexture(p.texture, &r, argb.data(), r.w * 4);
}

// Doubles the side, or makes the first texture of a new page. The new texture is created before
// the page is touched, so a failure leaves the old page usable. Rows are copied one by one because
// the row length changes, which keeps each glyph at its old pixel position.
bool GlyphAtlas::grow(Page& p) {
    int side = p.side ? p.side * 2 : kFirstSide;
    if (side > kMaxSide || !sdl_) return false;
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::vector<uint8_t> coverage(static_cast<size_t>(side) * side, 0);
    for (int y = 0; y < p.side; ++y)
        std::copy_n(p.coverage.data() + static_cast<size_t>(y) * p.side, p.side,
                    coverage.data() + static_cast<size_t>(y) * side);
    // Pointers handed out earlier by texture() for this page end here.
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = t;
    p.coverage = std::move(coverage);
    // The shelves' widths were bounded by the old side; the next shelf may use the new one.
    p.side = side;
    // A new texture's content is undefined, so the whole square is written, blank parts included.
    upload(p, {0, 0, side, side});
    return true;
}

bool GlyphAtlas::add(int w, int h, const uint8_t* coverage, int pitch, int& page, SDL_Rect& at) {
    // A glyph needs a blank pixel on each side, so the longest side that can be placed is 2046.
    if (w + 2 > kMaxSide || h + 2 > kMaxSide) return false;
    auto open = [&] {
        if (grow(pages_.emplace_back())) return true;
        // Without this a failed page would stay last, with no texture and side 0.
        pages_.pop_back();
        return false;
    };
    if (pages_.empty() && !open()) return false;
    // The last page grows until it is as large as pages get; a full one of that size stays full.
    while (!fits(pages_.back(), w, h, at))
        if (pages_.back().side < kMaxSide ? !grow(pages_.back()) : !open()) return false;
    Page& p = pages_.back();
    page = static_cast<int>(pages_.size()) - 1;
    for (int y = 0; y < h; ++y)
        std::copy_n(coverage + static_cast<size_t>(y) * pitch, w,
                    p.coverage.data() + static_cast<size_t>(at.y + y) * p.side + at.x);
    upload(p, at);
    return true;
}

FontFace::FontFace(TTF_Font* font, GlyphAtlas* atlas, int pixelSize)
    : font_(font), atlas_(atlas), pixelSize_(pixelSize), ascent_(TTF_FontAscent(font)),
      height_(TTF_FontHeight(font)), lineSkip_(TTF_FontLineSkip(font)) {}

FontFace::~FontFace() {
    TTF_CloseFont(font_);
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
        std::vector<uint8_t> cover(static_cast<size_t>(s->w) * s->h);
        // The box starts inside out; x1 is still -1 after the scan if no pixel had ink.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                auto a = static_cast<uint8_t>(row[x] >> 24);
                cover[static_cast<size_t>(y) * s->w + x] = a;
                if (a) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        SDL_Rect at;
        int page = -1;
        // A space, or a glyph the atlas refuses, keeps page -1 but still has its advance. It is
        // cached like the others, so it is not tried again.
        if (x1 >= 0 && atlas_ &&
            atlas_->add(x1 - x0 + 1, y1 - y0 + 1, cover.data() + static_cast<size_t>(y0) * s->w + x0, s->w,
                        page, at)) {
            g.page = page;
            g.rect = at;
            // With ink from column 0 and minx = -2 the offset is -2, left of the pen.
            g.offsetX = x0 + std::min(0, minx);
            g.offsetY = y0;
        }
        SDL_FreeSurface(s);
    }
    return glyphs_[ch] = g;
}

int FontFace::kerning(char32_t a, char32_t b) const {
    return TTF_GetFontKerningSizeGlyphs32(font_, a, b);
}

namespace {
std::atomic<uint64_t> fontsMade{0};
} // namespace

// Ids start at 1, so a fresh Held, whose id is 0, matches no Fonts.
Fonts::Fonts(SDL_Renderer* sdl, const Resources* resources)
    : sdl_(sdl), resources_(resources), id_(++fontsMade) {
    // Counted by SDL_ttf: each Fonts holds one reference.
    ttf_ = TTF_Init() == 0;
}

Fonts::~Fonts() {
    // The faces close their TTF fonts here, which has to happen before TTF_Quit.
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

size_t Fonts::atlasBytes() const {
    size_t n = 0;
    for (auto& [path, f] : fonts_)
        n += f.atlas ? f.atlas->bytes() : 0;
    return n;
}

FontFace* Fonts::face(Held& held, const std::string& path, int pixelSize) {
    // Faces live as long as their Fonts, so one found stays good.
    if (held.fonts_ == id_ && held.face_ && held.pixelSize_ == pixelSize && held.path_ == path)
        return held.face_;
    // A null result is stored as well, but the test above rejects it, so the next call asks the
    // map again. The size is kept as asked: 600 matches 600 later, though the face is made at 512.
    FontFace* f = face(path, pixelSize);
    held.fonts_ = id_, held.path_ = path, held.pixelSize_ = pixelSize, held.face_ = f;
    return f;
}

FontFace* Fonts::face(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = fonts_.find(path);
    if (it != fonts_.end()) {
        // Sizes already open are returned before the missing flag is looked at, so a later failure
        // at another size does not take them away.
        if (auto s = it->second.sizes.find(pixelSize); s != it->second.sizes.end()) return s->second.get();
        if (it->second.missing) return nullptr;
    }
    if (!ttf_) return nullptr;
    // The entry is made before the file is opened, so that a failure has a place for its flag and
    // is logged once.
    Font& font = it != fonts_.end() ? it->second : fonts_[path];
    auto file = resources_ ? resources_->locate(path, {".ttc", ".ttf", ".otf"}) : std::nullopt;
    TTF_Font* f = file ? TTF_OpenFontIndex(file->c_str(), pixelSize, 0) : nullptr;
    if (!f) {
        spdlog::error("font \"{}\" {}", path,
                      file ? std::string("cannot be opened: ") + TTF_GetError() : "not found");
        font.missing = true;
        return nullptr;
    }
    if (!font.atlas) font.atlas = std::make_unique<GlyphAtlas>(sdl_);
    auto face = std::make_unique<FontFace>(f, font.atlas.get(), pixelSize);
    FontFace* out = face.get();
    font.sizes[pixelSize] = std::move(face);
    return out;
}

} // namespace engine::render
