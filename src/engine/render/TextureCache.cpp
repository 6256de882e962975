/*
 * Turns image files into textures at the size they are drawn and drops them when they go unused. A
 * path leads to a Source holding its size and, for SVG, its bytes; get picks a raster size for it
 * and makes the texture at once, or queues it for worker threads between beginMaking and
 * finishMaking. For a software renderer it also keeps surfaces to blit from, with turned and
 * stretched variants made from them. Each kept thing carries the frame of its last use, and
 * endFrame, run once per frame, evicts by that stamp and moves the frame on. Many maps are keyed
 * by a texture's or surface's address, so dependent entries must go before the object they name is
 * destroyed.
 */
#include "engine/render/TextureCache.h"

#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <spdlog/spdlog.h>
#include <thread>

namespace engine::render {
namespace {

// The longest side of a raster in pixels. Larger requests are scaled down with their aspect kept,
// and stretched refuses them.
constexpr int kMaxSide = 4096;
// Gives each cache its own id, starting at 1. A Ref compares the id, so one filled by a cache that
// is gone is not mistaken for one of a new cache at the same address.
std::atomic<uint64_t> cachesMade{0};
// How long an undrawn size or scratch texture is kept, in frames.
constexpr uint64_t kUnusedFrames = 240;
// While a path keeps getting new sizes (a scale animation), sizes snap to steps of 2^(1/4).
constexpr uint64_t kAnimatingFrames = 10;
// A path drawn at more sizes than this (an image whose size creeps slower than an animation) keeps
// only the sizes of the last half second: without this every size it passes through stays 4 s.
constexpr size_t kManySizes = 4;
constexpr uint64_t kUnusedManyFrames = 30;

// A turned image keeps this many angles (cats of one size share an image and sway apart); one that
// spins through more is turned again as it goes.
constexpr size_t kTurnsPerImage = 128;
// Turned rasters are many and quick to make again: they go sooner than sizes.
constexpr uint64_t kUnusedTurnFrames = 60;
// A stretch is kept while drawn; the sizes an animation passes through go at once.
constexpr uint64_t kUnusedStretchFrames = 10;
// Bytes of turned surfaces, 24 MiB. It is checked before a new one is added, so the total can pass
// it by what was just made.
constexpr size_t kTurnBudget = size_t{24} << 20;
// Bytes of stretched surfaces, 16 MiB. Past it no new ones are made until endFrame has dropped
// some; nothing is evicted early to make room.
constexpr size_t kStretchBudget = size_t{16} << 20;

// Rasters made together are cut into bands of about this many pixels, none thinner than this.
constexpr int64_t kBandPixels = 128 * 1024;
// Also caps the number of bands: an image 200 rows high gets at most three.
constexpr int kMinBandRows = 64;

// Rounds up to the next step of 2^(n/4). For 100, log2 is 6.64, the next quarter is 6.75, and
// 2^6.75 is 107.6, so 108.
int snapUp(int v) {
    float step = std::pow(2.0f, std::ceil(std::log2(static_cast<float>(std::max(v, 1))) * 4.0f) / 4.0f);
    return static_cast<int>(std::ceil(step));
}

// Bytes at four per pixel; a null texture keeps both sides at 0 and counts nothing.
size_t pixelBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

// The value of attribute name in the tag's text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space and be followed by '=', so looking for "width" passes
        // over "stroke-width". A hit that fails either test only moves the search on.
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (!starts || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
        // The value ends at the same kind of quote that opened it. The view returned points into
        // tag, so it lives no longer than the document's text.
        size_t end = tag.find(tag[p], p + 1);
        return end == std::string_view::npos ? std::string_view{} : tag.substr(p + 1, end - p - 1);
    }
    return {};
}

// A length in pixels at 96 per inch; nullopt for relative units (%, em) or no number.
std::optional<float> length(std::string_view v) {
    // strtof needs a terminated string, which a view into the document is not.
    std::string text(v);
    char* end = nullptr;
    float n = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(n) || n <= 0) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())))
        unit.remove_suffix(1);
    // "12pt" is 12 * 96 / 72 = 16 pixels. A unit missing from the table, such as "%", falls
    // through to nullopt, and the caller has to find the size another way.
    static constexpr std::pair<std::string_view, float> kUnits[] = {
        {"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72},   {"pc", 16.0f},
        {"in", 96.0f}, {"cm", 96.0f / 2.54f}, {"mm", 96.0f / 25.4f}};
    for (auto [name, k] : kUnits)
        if (unit == name) return n * k;
    return std::nullopt;
}

// Where the root element's opening tag starts and where its '>' is.
std::optional<std::pair<size_t, size_t>> rootTag(std::string_view svg) {
    // White space or '>' must follow, so an element whose name merely begins with "svg" is passed
    // over.
    for (size_t p = svg.find("<svg"); p != std::string_view::npos; p = svg.find("<svg", p + 1))
        if (p + 4 < svg.size() &&
            (std::isspace(static_cast<unsigned char>(svg[p + 4])) || svg[p + 4] == '>')) {
            size_t close = svg.find('>', p);
            if (close == std::string_view::npos) return std::nullopt;
            return std::pair{p, close};
        }
    return std::nullopt;
}

struct Box {
    float x, y, w, h;
};

// The rasteriser's pixels converted straight into dst (ARGB), one copy fewer than through a surface.
bool svgInto(const std::string& svg, int w, int h, uint8_t* dst, int pitch) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return false;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    // The raster must have exactly the size asked for, because dst has room for just w pixels in
    // each of h rows.
    bool ok = raw && raw->w == w && raw->h == h &&
              SDL_ConvertPixels(w, h, raw->format->format, raw->pixels, raw->pitch, SDL_PIXELFORMAT_ARGB8888,
                                dst, pitch) == 0;
    if (raw) SDL_FreeSurface(raw);
    return ok;
}

std::optional<Box> viewBox(std::string_view tag) {
    // A copy, as the commas are replaced in place and sscanf needs a terminated string.
    std::string text(attribute(tag, "viewBox"));
    for (char& c : text)
        if (c == ',') c = ' ';
    // Written as !(w > 0), the test turns away NaN along with zero and negative sizes; a size that
    // got through would be divided by later.
    Box b{};
    if (std::sscanf(text.c_str(), "%f %f %f %f", &b.x, &b.y, &b.w, &b.h) != 4 || !(b.w > 0) || !(b.h > 0) ||
        !std::isfinite(b.w) || !std::isfinite(b.h) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return std::nullopt;
    return b;
}

} // namespace

// Reads the size from the root tag without rasterising. Both lengths must be given in absolute
// units, or neither, in which case the view box decides; anything else gives nullopt, and source()
// rasterises to learn the size. Sizes round up: a width of 10.2pt is 13.6 pixels, so 14.
std::optional<Vec2> svgDocumentSize(std::string_view svg) {
    auto root = rootTag(svg);
    if (!root) return std::nullopt;
    std::string_view tag = svg.substr(root->first, root->second - root->first);
    std::string_view w = attribute(tag, "width"), h = attribute(tag, "height");
    if (!w.empty() && !h.empty()) {
        auto pw = length(w), ph = length(h);
        if (!pw || !ph) return std::nullopt;
        return Vec2{std::ceil(*pw), std::ceil(*ph)};
    }
    if (!w.empty() || !h.empty()) return std::nullopt;
    // Neither given: the view box's size.
    auto box = viewBox(tag);
    if (!box) return std::nullopt;
    return Vec2{std::ceil(box->w), std::ceil(box->h)};
}

// Builds a document that draws only rows y0 up to y1 of the w × h raster, so that bands can be
// made on several threads and laid under each other. Returns nullopt whenever the bands might not
// match the whole image. For a view box of 0 0 100 50 drawn at 400 × 200, one unit is 4 pixels,
// and rows 100 to 150 become view box 0 25 100 12.5 at 400 × 50.
std::optional<std::string> svgRowsDocument(const std::string& svg, int w, int h, int y0, int y1) {
    auto root = rootTag(svg);
    if (!root || w <= 0 || h <= 0 || y0 < 0 || y1 > h || y0 >= y1) return std::nullopt;
    std::string_view tag = std::string_view(svg).substr(root->first, root->second - root->first);
    auto box = viewBox(tag);
    if (!box || !attribute(tag, "preserveAspectRatio").empty()) return std::nullopt;
    // The document's size as the rasteriser reads it, and the one scale it draws the view box at:
    // rows of the raster are then the same view box cut across at that scale.
    std::string_view aw = attribute(tag, "width"), ah = attribute(tag, "height");
    if (aw.empty() != ah.empty()) return std::nullopt;
    auto dw = aw.empty() ? std::optional(box->w) : length(aw),
         dh = ah.empty() ? std::optional(box->h) : length(ah);
    if (!dw || !dh) return std::nullopt;
    // Both axes must have one scale. If they differ, the view box is not simply stretched over the
    // document, and a plain cut across it would land in the wrong place.
    float toDocX = *dw / box->w, toDocY = *dh / box->h;
    if (std::fabs(toDocX - toDocY) > 1e-6f * toDocX) return std::nullopt;
    float fit = std::min(static_cast<float>(w) / *dw, static_cast<float>(h) / *dh);
    // The raster must be the document at one scale, rounded up; for other proportions the caller
    // falls back to a single band.
    if (static_cast<int>(std::ceil(*dw * fit)) != w || static_cast<int>(std::ceil(*dh * fit)) != h)
        return std::nullopt;
    float perUnit = fit * toDocX;
    // The rasteriser takes an attribute's last value: the rows' own size and view box go last.
    size_t at = root->second;
    // In a self-closed tag the new attributes have to go in front of the slash.
    if (at > 0 && svg[at - 1] == '/') --at;
    std::string rows = svg.substr(0, at) +
                       fmt::format(" width=\"{}\" height=\"{}\" viewBox=\"{:.9g} {:.9g} {:.9g} {:.9g}\" "
                                   "preserveAspectRatio=\"none\"",
                                   w, y1 - y0, box->x, box->y + static_cast<float>(y0) / perUnit,
                                   static_cast<float>(w) / perUnit, static_cast<float>(y1 - y0) / perUnit) +
                       svg.substr(at);
    return rows;
}

// The caller owns the surface returned; null means the bytes could not be read. Without a size, or
// for other formats than SVG, the image comes at its own size. bytes must outlive only this call,
// because the stream reads them in place and is closed here.
SDL_Surface* loadImageSurface(const std::string& bytes, bool svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = svg && w > 0 && h > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    // The software renderer blits its own format without conversion.
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return out;
}

// Draws src, scaled to w × h and turned by the angle with cosine c and sine s, centred in a tw ×
// th output. It works backwards, finding for each output pixel where it falls in the source, so
// the result has no holes. With c = 0 and s = 1, a step right in the output moves up in the
// source: a clockwise quarter turn.
void turnPixels(const uint32_t* src, int sw, int sh, int pitch, float c, float s, int w, int h, int flip,
                uint32_t* out, int tw, int th) {
    // Per output pixel, the source position moves by a fixed step along x and along y.
    float kx = static_cast<float>(sw) / w, ky = static_cast<float>(sh) / h;
    float fx = flip & SDL_FLIP_HORIZONTAL ? -1.0f : 1.0f, fy = flip & SDL_FLIP_VERTICAL ? -1.0f : 1.0f;
    float dux = c * kx * fx, dvx = -s * ky * fy, duy = s * kx * fx, dvy = c * ky * fy;
    // Outside the source everything is transparent, which blends the image's border into its
    // surroundings and so smooths the turned edges. pitch is in bytes, hence the casts.
    auto at = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + y * pitch)[x];
    };
    for (int y = 0; y < th; ++y) {
        float dy = y + 0.5f - th * 0.5f, dx = 0.5f - tw * 0.5f;
        // Offsets run between pixel centres, measured from the middle of both images. Unturned,
        // with source and output both 4 wide, output pixel 0 has dx = -1.5 and u = 2 - 1.5 - 0.5 =
        // 0, exactly source pixel 0.
        float u = sw * 0.5f + dx * dux + dy * duy - 0.5f, v = sh * 0.5f + dx * dvx + dy * dvy - 0.5f;
        uint32_t* row = out + static_cast<size_t>(y) * tw;
        for (int x = 0; x < tw; ++x, u += dux, v += dvx) {
            // Beyond these limits none of the four neighbours lies inside the source. Between -1
            // and 0 one column or row still does, so that strip is blended.
            if (u <= -1 || v <= -1 || u >= sw || v >= sh) {
                row[x] = 0;
                continue;
            }
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float ax = u - x0, ay = v - y0;
            const uint32_t p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
            const float wt[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
            // Weighted by alpha, so see-through neighbours do not darken the edge.
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                float pa = (p[k] >> 24) * wt[k];
                a += pa, r += pa * ((p[k] >> 16) & 0xff), g += pa * ((p[k] >> 8) & 0xff),
                    b += pa * (p[k] & 0xff);
            }
            // Such an alpha would round to 0, and leaving here also keeps the division by a below
            // away from zero.
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            // Dividing by the summed alpha gives back plain, not premultiplied, colour. Halfway
            // between opaque red and nothing, a is 127.5 and red is 127.5 * 255 / 127.5 = 255:
            // full red at alpha 128.
            auto ch = [&](float v) { return static_cast<uint32_t>(std::min(255.0f, v / a + 0.5f)); };
            row[x] = static_cast<uint32_t>(a + 0.5f) << 24 | ch(r) << 16 | ch(g) << 8 | ch(b);
        }
    }
}

// Hands out one streaming texture per owner, whose address serves only as a key. When stale comes
// back true, the caller has to write the pixels between lockScratch and unlockScratch; otherwise
// the texture already shows what key describes. Null means that there is no renderer, the size is
// empty or the texture could not be made.
SDL_Texture* TextureCache::scratchFor(const void* owner, int w, int h, std::span<const float> key,
                                      bool& stale) {
    if (!sdl_ || w <= 0 || h <= 0) return nullptr;
    Scratch& s = scratch_[owner];
    s.lastUsed = frame_;
    stale = !(s.texture && s.w == w && s.h == h && std::ranges::equal(s.key, key));
    if (!stale) return s.texture;
    // Only a new size needs a new texture; a changed key alone writes over the old one.
    if (s.texture && (s.w != w || s.h != h)) SDL_DestroyTexture(s.texture), s.texture = nullptr;
    if (!s.texture) {
        s.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!s.texture) return nullptr;
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        s.w = w, s.h = h;
    }
    return s.texture;
}

// pitch is in bytes although pixels points to 32-bit values, so rows must be stepped in bytes.
// After false there is nothing to unlock.
bool TextureCache::lockScratch(SDL_Texture* t, uint32_t*& pixels, int& pitch) {
    void* p = nullptr;
    if (SDL_LockTexture(t, nullptr, &p, &pitch) != 0) return false;
    pixels = static_cast<uint32_t*>(p);
    return true;
}

SDL_Texture* TextureCache::unlockScratch(const void* owner, SDL_Texture* t, std::span<const float> key) {
    SDL_UnlockTexture(t);
    // The key is recorded only here, once the pixels are written, and is what the next scratchFor
    // compares against.
    scratch_[owner].key.assign(key.begin(), key.end());
    return t;
}

TextureCache::TextureCache(SDL_Renderer* sdl, const Resources* resources)
    : sdl_(sdl), resources_(resources), id_(++cachesMade) {
    // Without a renderer software_ stays false and no textures are made, but sizes and alpha can
    // still be read.
    SDL_RendererInfo info{};
    software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
    // First of all, because workers may still be reading the sources' bytes and writing into
    // locked textures.
    finishMaking();
    for (auto& [k, s] : scratch_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [k, t] : turned_)
        SDL_FreeSurface(t.surface);
    for (auto& [k, z] : stretched_)
        SDL_FreeSurface(z.surface);
    // Emptied before the textures are released: release calls dropStretchesOf, which would
    // otherwise free these surfaces a second time.
    stretched_.clear();
    for (auto& [k, u] : uprights_)
        SDL_FreeSurface(u.pixels);
    for (auto& [k, s] : sources_) {
        for (Sized& z : s.sizes)
            release(z.texture);
        release(s.texture);
        if (s.pixels) SDL_FreeSurface(s.pixels);
    }
}

TextureCache::Source& TextureCache::source(Ref& ref, const std::string& path) {
    // Looks the path up only when the Ref belongs to another cache or holds another path. It keeps
    // a bare pointer, so entries of sources_ must not move or go while the cache lives.
    if (ref.cache_ != id_ || !ref.source_ || ref.path_ != path) {
        ref.source_ = &source(path);
        ref.cache_ = id_;
        ref.path_ = path;
    }
    return *ref.source_;
}

TextureCache::Source& TextureCache::source(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    // The entry is made before the file is read, so a missing or broken image is remembered with
    // ok false and is neither read nor reported again.
    Source& s = sources_[path];
    auto file = resources_ ? resources_->locate(path, {".svg", ".png"}) : std::nullopt;
    auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        spdlog::warn("sprite \"{}\" not found", path);
        return s;
    }
    s.svg = file->extension() == ".svg";
    s.bytes = std::move(*bytes);
    // Most documents say their size; rasterising one just to learn it doubles the start-up's work.
    if (auto size = s.svg ? svgDocumentSize(s.bytes) : std::nullopt) {
        s.natural = *size;
        s.ok = true;
        return s;
    }
    SDL_Surface* natural = loadImageSurface(s.bytes, false, 0, 0);
    if (!natural) {
        spdlog::warn("sprite \"{}\" cannot be read: {}", path, SDL_GetError());
        return s;
    }
    s.natural = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
    s.ok = true;
    if (!s.svg && sdl_) {
        // A bitmap has a single texture at its own size, so its bytes can go; alphaAt reads the
        // file again if it needs them. An SVG keeps its bytes, as each new size is rasterised from
        // them.
        s.texture = upload(natural);
        s.bytes.clear();
    }
    SDL_FreeSurface(natural);
    return s;
}

std::optional<Vec2> TextureCache::naturalSize(const std::string& path) {
    if (path.empty()) return std::nullopt;
    Source& s = source(path);
    if (!s.ok) return std::nullopt;
    return s.natural;
}

std::optional<Vec2> TextureCache::naturalSize(Ref& ref, const std::string& path) {
    if (path.empty()) return std::nullopt;
    Source& s = source(ref, path);
    if (!s.ok) return std::nullopt;
    return s.natural;
}

SDL_Texture* TextureCache::upload(SDL_Surface* s) {
    // Expects 32-bit ARGB rows, as loadImageSurface makes them. The scan ends at the first pixel
    // that is not fully opaque.
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x)
            opaque = (row[x] >> 24) == 0xff;
    }
    return upload(s, opaque);
}

SDL_Texture* TextureCache::upload(SDL_Surface* s, bool opaque) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
    return t ? finish(t, opaque, s) : nullptr;
}

// Takes over a texture that already has its pixels and sets how it is drawn. blitFrom is only
// copied and stays the caller's; with null, no surface is kept for blits.
SDL_Texture* TextureCache::finish(SDL_Texture* t, bool opaque, const SDL_Surface* blitFrom) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (opaque) opaque_.insert(t);
    // An opaque image is copied plainly, which the renderer does as fast.
    if (software_ && !opaque && blitFrom)
        keepForBlits(t, SDL_DuplicateSurface(const_cast<SDL_Surface*>(blitFrom)));
    return t;
}

// Takes ownership of copy. t must not have one yet, since the entry is overwritten without freeing
// the old surface. RLE lets the blitter skip runs of transparent pixels.
void TextureCache::keepForBlits(SDL_Texture* t, SDL_Surface* copy) {
    if (!copy) return;
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(copy, 1);
    blits_[t] = {copy, frame_};
}

// Null if the texture is opaque, the renderer is not a software one, or endFrame has dropped the
// copy. The surface stays the cache's, and asking for it counts as a use.
SDL_Surface* TextureCache::blitSurface(SDL_Texture* t) {
    auto it = blits_.find(t);
    if (it == blits_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return it->second.surface;
}

size_t TextureCache::StretchKeyHash::operator()(const StretchKey& k) const {
    size_t h = std::hash<const void*>()(k.from);
    for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

// Gives the src part of from scaled to w × h, or null when the caller has to draw it another way.
// The key holds from's address, so whoever frees that surface must call dropStretchesOf first.
// atOnce skips the wait for a second frame.
SDL_Surface* TextureCache::stretched(SDL_Surface* from, const SDL_Rect& src, int w, int h, bool atOnce) {
    if (!from || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    StretchKey key{from, src.x, src.y, src.w, src.h, w, h};
    if (auto it = stretched_.find(key); it != stretched_.end()) {
        it->second.lastUsed = frame_;
        return it->second.surface;
    }
    // Made when asked for on two frames running: an animating size passes through.
    if (!atOnce) {
        askedNow_.push_back(key);
        // endFrame turns this frame's requests into askedLast_. The first frame that asks gets
        // null, the next one gets the surface, and a size that changes every frame is never made.
        if (std::find(askedLast_.begin(), askedLast_.end(), key) == askedLast_.end()) return nullptr;
    }
    if (stretchedBytes_ > kStretchBudget) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect part = src;
    if (!out || SDL_SoftStretchLinear(from, &part, out, nullptr) != 0) {
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(out, 1);
    stretched_.emplace(key, Stretch{out, frame_});
    stretchedBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return out;
}

// Frees the surface and corrects the byte count but leaves the map entry, which the caller must
// erase at once.
void TextureCache::dropStretch(const std::pair<const StretchKey, Stretch>& kv) {
    stretchedBytes_ -= static_cast<size_t>(kv.first.w) * static_cast<size_t>(kv.first.h) * 4;
    SDL_FreeSurface(kv.second.surface);
}

void TextureCache::dropStretchesOf(SDL_Surface* from) {
    std::erase_if(stretched_, [&](auto& kv) {
        if (kv.first.from != from) return false;
        dropStretch(kv);
        return true;
    });
}

// Takes down what hangs on the texture from the outside in: stretches of the blit copy, the copy,
// then the texture. opaque_ and the turned images are not touched, so endFrame clears those before
// it calls this.
void TextureCache::release(SDL_Texture* t) {
    if (!t) return;
    if (auto b = blits_.find(t); b != blits_.end()) {
        dropStretchesOf(b->second.surface);
        SDL_FreeSurface(b->second.surface);
        blits_.erase(b);
    }
    SDL_DestroyTexture(t);
}

SDL_Texture* TextureCache::rasterise(Source& src, int w, int h) {
    SDL_Surface* surf = loadImageSurface(src.bytes, true, w, h);
    if (!surf) {
        spdlog::warn("sprite cannot be rasterised at {} x {}: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Texture* t = upload(surf);
    SDL_FreeSurface(surf);
    return t;
}

SDL_Texture* TextureCache::get(const std::string& path, int w, int h, bool make) {
    if (path.empty() || !sdl_) return nullptr;
    return get(source(path), w, h, make);
}

SDL_Texture* TextureCache::get(Ref& ref, const std::string& path, int w, int h, bool make) {
    if (path.empty() || !sdl_) return nullptr;
    // Most sprites ask for the size they asked for last frame: only its stamp moves on.
    if (ref.path_ == path)
        if (Sized* z = lastAsked(ref, w, h, make)) {
            z->lastUsed = frame_;
            return make ? z->texture : nullptr;
        }
    Source& src = source(ref, path);
    // Stays SIZE_MAX unless the exact size asked for was already listed. A size that was snapped
    // or has just been added is not noted in the Ref.
    size_t at = SIZE_MAX;
    SDL_Texture* t = get(src, w, h, make, &at);
    ref.askedW_ = w, ref.askedH_ = h, ref.at_ = at;
    if (at < src.sizes.size()) ref.w_ = src.sizes[at].w, ref.h_ = src.sizes[at].h;
    return t;
}

// Chooses the size of raster to draw at w × h and stamps it as used. With make false it returns
// null and at most queues the work; with true it returns a finished texture, or null if the
// rasteriser fails. Bitmaps skip all this and always give their one texture.
SDL_Texture* TextureCache::get(Source& src, int w, int h, bool make, size_t* exactAt) {
    if (!src.ok) return nullptr;
    if (!src.svg) return src.texture;
    // Keep the document's aspect: rasterise large enough to cover w × h, then let the draw stretch.
    float scale = std::max(w / src.natural.x, h / src.natural.y);
    // For a 100 × 50 document drawn at 200 × 200 the scale is max(2, 4), so the raster is 400 ×
    // 200. Taking off 0.01 keeps a float error from turning an exact 400 into 401.
    int rw = std::max(1, static_cast<int>(std::ceil(src.natural.x * scale - 0.01f)));
    int rh = std::max(1, static_cast<int>(std::ceil(src.natural.y * scale - 0.01f)));
    if (std::max(rw, rh) > kMaxSide) {
        float k = static_cast<float>(kMaxSide) / std::max(rw, rh);
        rw = std::max(1, static_cast<int>(rw * k)), rh = std::max(1, static_cast<int>(rh * k));
    }
    auto find = [&](int kw, int kh) {
        return std::find_if(src.sizes.begin(), src.sizes.end(),
                            [&](const Sized& z) { return z.w == kw && z.h == kh; });
    };
    auto it = find(rw, rh);
    if (exactAt && it != src.sizes.end()) *exactAt = static_cast<size_t>(it - src.sizes.begin());
    if (it == src.sizes.end()) {
        // A new size soon after the last one means the image is probably being scaled. At a
        // longest side of 100, 100 × 50 becomes 108 × 54, and the following frames find that same
        // raster. kMaxSide is itself a step, so snapping never goes past it.
        if (!src.sizes.empty() && src.lastNewSize + kAnimatingFrames >= frame_) {
            int side = snapUp(std::max(rw, rh));
            float k = static_cast<float>(side) / std::max(rw, rh);
            rw = std::max(1, static_cast<int>(std::lround(rw * k)));
            rh = std::max(1, static_cast<int>(std::lround(rh * k)));
            it = find(rw, rh);
        }
        if (it == src.sizes.end()) {
            src.lastNewSize = frame_;
            src.sizes.push_back({nullptr, rw, rh, 0});
            // Many sizes are kept for less time, so the others may be due sooner.
            sizesDue_ = 0;
            // push_back may have moved the sizes, so the iterator has to be taken anew.
            it = src.sizes.end() - 1;
        }
    }
    it->lastUsed = frame_;
    if (making_ && !make && !it->texture && !it->making) queue(src, *it);
    // The draw needs this raster now. One job cannot be waited for alone, so the whole batch is
    // finished.
    if (make && it->making) finishMaking();
    // Sizes are chosen the same whether drawn or not, so a frame drawn after unseen ones matches.
    if (make && !it->texture) it->texture = rasterise(src, it->w, it->h);
    return make ? it->texture : nullptr;
}

// What workers make while a walk names the rasters: jobs in a deque, so taking more keeps the
// earlier ones in place.
struct TextureCache::Making {
    // One raster. Its fields are set before its tasks are queued; after that workers only write
    // pixels and the two flags, which are atomic because bands of one job run on different
    // threads.
    struct Job {
        const Source* source = nullptr;
        int w = 0, h = 0, bands = 1;
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        uint8_t* pixels = nullptr;
        int pitch = 0;
        std::atomic<bool> opaque{true}, failed{false};
    };
    // Rows from y0 up to, but not including, y1.
    struct Task {
        Job* job;
        int y0, y1;
    };
    std::deque<Job> jobs;
    std::deque<Task> tasks;
    std::mutex lock;
    std::condition_variable more;
    // Must be set before the workers are joined: they sleep on the condition variable and would
    // not notice a thread's stop request.
    bool closed = false;
    std::vector<std::jthread> workers;

    // Takes tasks until there are none; while open, waits for more.
    void work(bool wait) {
        for (;;) {
            Task t;
            {
                std::unique_lock held(lock);
                more.wait(held, [&] { return !tasks.empty() || closed || !wait; });
                if (tasks.empty()) return;
                // The task is copied out under the lock and run after it is released, so that the
                // others can take theirs meanwhile.
                t = tasks.front();
                tasks.pop_front();
            }
            make(t);
        }
    }

    static void make(const Task& t) {
        Job& j = *t.job;
        // Each task writes only its own rows, so bands need no lock on the pixels.
        uint8_t* at = j.pixels + static_cast<ptrdiff_t>(t.y0) * j.pitch;
        auto rows = j.bands > 1 ? svgRowsDocument(j.source->bytes, j.w, j.h, t.y0, t.y1) : std::nullopt;
        if ((j.bands > 1 && !rows) ||
            !svgInto(rows ? *rows : j.source->bytes, j.w, t.y1 - t.y0, at, j.pitch)) {
            j.failed = true;
            return;
        }
        bool opaque = true;
        for (int y = 0; y < t.y1 - t.y0 && opaque; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(at + static_cast<ptrdiff_t>(y) * j.pitch);
            for (int x = 0; x < j.w && opaque; ++x)
                opaque = (row[x] >> 24) == 0xff;
        }
        // Bands only ever clear the flag, so it does not matter in which order they end.
        if (!opaque) j.opaque = false;
    }
};

// Starts a batch: until finishMaking, get with make false queues the rasters it misses. The
// calling thread counts as one of the n, as it helps out in finishMaking, so with a single core
// there are no workers and all is made there.
void TextureCache::beginMaking() {
    if (!sdl_ || making_) return;
    making_ = std::make_unique<Making>();
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 1; i < n; ++i)
        making_->workers.emplace_back([m = making_.get()] { m->work(true); });
}

// Prepares the memory for one raster and hands its rows to the workers. The renderer is used only
// here and in finishMaking, never by a worker. No pointer to z is kept, because src.sizes may grow
// and move; finishMaking finds the entry again by its size.
void TextureCache::queue(const Source& src, Sized& z) {
    Making& m = *making_;
    Making::Job& j = m.jobs.emplace_back();
    j.source = &src;
    j.w = z.w, j.h = z.h;
    z.making = true;
    // Written straight into the texture's pixels where the renderer lets them be written
    // (software), else into a surface uploaded at the end.
    if (software_) {
        j.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, j.w, j.h);
        void* px = nullptr;
        if (j.texture && SDL_LockTexture(j.texture, nullptr, &px, &j.pitch) == 0)
            j.pixels = static_cast<uint8_t*>(px);
        else if (j.texture)
            SDL_DestroyTexture(j.texture), j.texture = nullptr;
    }
    if (!j.pixels) {
        j.surface = SDL_CreateRGBSurfaceWithFormat(0, j.w, j.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // No task is queued, but the job stays in the list, so finishMaking still resets the
        // entry's making flag.
        if (!j.surface) return void(j.failed = true);
        j.pixels = static_cast<uint8_t*>(j.surface->pixels);
        j.pitch = j.surface->pitch;
    }
    // A large image (the ground) is cut into bands of rows, or one worker would still be making it
    // after the others have finished everything else.
    j.bands = std::max(1, std::min(j.h / kMinBandRows, static_cast<int>(int64_t{j.w} * j.h / kBandPixels)));
    // Asking for a single row shows whether the document can be cut at all. A 1024 × 1024 image
    // would have min(16, 8) = 8 bands of 128 rows.
    if (j.bands > 1 && !svgRowsDocument(src.bytes, j.w, j.h, 0, 1)) j.bands = 1;
    {
        // Bounds are computed from the whole height, so they meet without gaps: 200 rows in three
        // bands give 0 to 66, 66 to 133 and 133 to 200.
        std::lock_guard held(m.lock);
        for (int b = 0; b < j.bands; ++b)
            m.tasks.push_back({&j, j.h * b / j.bands, j.h * (b + 1) / j.bands});
    }
    m.more.notify_all();
}

void TextureCache::finishMaking() {
    if (!making_) return;
    // Moved out first, so the cache counts as no longer making. The workers' pointer stays good,
    // since only the ownership moves.
    std::unique_ptr<Making> m = std::move(making_);
    {
        // Set under the lock; otherwise a worker between its check and its sleep could miss the
        // wake-up.
        std::lock_guard held(m->lock);
        m->closed = true;
    }
    m->more.notify_all();
    m->work(false);
    // Joins the threads. Only after this is no task running and every pixel written.
    m->workers.clear();
    // Textures belong to the renderer's thread. A raster that failed is tried again, and reported, by
    // the draw that wants it.
    for (Making::Job& j : m->jobs) {
        Source& src = const_cast<Source&>(*j.source);
        // The entry may have moved, or endFrame may have dropped it meanwhile; in that case the
        // raster is thrown away below.
        auto z = std::find_if(src.sizes.begin(), src.sizes.end(),
                              [&](const Sized& s) { return s.making && s.w == j.w && s.h == j.h; });
        SDL_Texture* made = nullptr;
        if (!j.failed && j.pixels && z != src.sizes.end() && j.texture) {
            // The direct copies need the pixels as a surface: taken while the texture is still locked.
            SDL_Surface* view =
                SDL_CreateRGBSurfaceWithFormatFrom(j.pixels, j.w, j.h, 32, j.pitch, SDL_PIXELFORMAT_ARGB8888);
            SDL_UnlockTexture(j.texture);
            // view only borrows the pixels; finish makes its own copy where one is needed, so view
            // can be freed right after.
            made = finish(j.texture, j.opaque, view);
            if (view) SDL_FreeSurface(view);
        } else if (!j.failed && j.pixels && z != src.sizes.end()) {
            made = upload(j.surface, j.opaque);
        } else if (j.texture) {
            // The raster failed or nobody wants it any more.
            SDL_UnlockTexture(j.texture);
            SDL_DestroyTexture(j.texture);
        }
        // made is null after a failure, which lets get rasterise the size itself.
        if (z != src.sizes.end()) z->texture = made, z->making = false;
        if (j.surface) SDL_FreeSurface(j.surface);
    }
}

size_t TextureCache::TurnKeyHash::operator()(const TurnKey& k) const {
    size_t h = std::hash<const void*>()(k.upright);
    for (int v : {k.step, k.w, k.h, k.flip})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

// Gives the image turned by deg and drawn at w × h, for software renderers only. Null tells the
// caller to let SDL turn it, as happens for bitmaps and for an angle's first request. The surface
// belongs to the cache and may be dropped by endFrame or by a later call.
SDL_Surface* TextureCache::turned(SDL_Texture* upright, double deg, int w, int h, int flip) {
    if (!upright || !software_ || w <= 0 || h <= 0) return nullptr;
    int steps = static_cast<int>(std::lround(360.0 / kTurnStep));
    // Angles are rounded to whole steps and brought into one turn, so equal directions share an
    // entry; the remainder of a negative angle is negative and is lifted by a full turn.
    int step = static_cast<int>(std::lround(deg / kTurnStep)) % steps;
    if (step < 0) step += steps;
    TurnKey key{upright, step, w, h, flip};
    if (auto it = turned_.find(key); it != turned_.end()) {
        it->second.lastUsed = frame_;
        return it->second.surface;
    }
    auto up = uprights_.find(upright);
    if (up == uprights_.end()) {
        // Only SVG rasters can be made again at the size they were drawn.
        Source* owner = nullptr;
        const Sized* sized = nullptr;
        for (auto& [path, s] : sources_)
            for (const Sized& z : s.sizes)
                if (z.texture == upright) owner = &s, sized = &z;
        if (!owner) return nullptr;
        // The upright pixels are rasterised once more into a surface that can be read, and kept
        // for all further angles.
        SDL_Surface* px = loadImageSurface(owner->bytes, true, sized->w, sized->h);
        if (!px) return nullptr;
        up = uprights_.emplace(upright, Upright{owner, px}).first;
    }
    // An angle seen once may never come back (a sway of changing speed, a size that is animating):
    // SDL turns it. One asked for again soon is worth keeping.
    if (auto seen = seen_.find(key); seen == seen_.end() || seen->second + kUnusedTurnFrames < frame_) {
        // Noted only. A second request within kUnusedTurnFrames gets past this test and makes the
        // surface.
        seen_[key] = frame_;
        return nullptr;
    }
    seen_.erase(key);
    // Within a budget, the least recently drawn go first; one image keeps a few angles at most.
    size_t mine = 0;
    auto oldest = turned_.end(), oldestMine = turned_.end();
    for (auto it = turned_.begin(); it != turned_.end(); ++it) {
        if (oldest == turned_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        if (it->first.upright != upright) continue;
        ++mine;
        if (oldestMine == turned_.end() || it->second.lastUsed < oldestMine->second.lastUsed) oldestMine = it;
    }
    // At most one is dropped for each one made. An image at its limit gives up its own oldest
    // angle, even if another image has an older one.
    auto drop = mine >= kTurnsPerImage ? oldestMine : turnedBytes_ > kTurnBudget ? oldest : turned_.end();
    if (drop != turned_.end()) dropTurned(drop);

    const SDL_Surface* src = up->second.pixels;
    double a = step * kTurnStep * kDegToRad;
    float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    // The box around the turned rectangle: 100 × 50 at 30 degrees needs 86.6 + 25 = 111.6, so 112
    // wide, and 50 + 43.3 = 93.3, so 94 high.
    int tw = std::max(1, static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 0.01f)));
    int th = std::max(1, static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 0.01f)));
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t) return nullptr;
    turnPixels(static_cast<const Uint32*>(src->pixels), src->w, src->h, src->pitch, c, s, w, h, flip,
               static_cast<Uint32*>(t->pixels), tw, th);
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(t, 1);
    turned_.emplace(key, Turned{t, tw, th, frame_});
    turnedBytes_ += static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
    return t;
}

// Returns the next entry, so a loop over the map can go on from there.
TextureCache::TurnedMap::iterator TextureCache::dropTurned(TurnedMap::iterator it) {
    turnedBytes_ -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
    // Its stretches go with it: another surface may come to have its address.
    dropStretchesOf(it->second.surface);
    SDL_FreeSurface(it->second.surface);
    return turned_.erase(it);
}

// To be called before t is destroyed. The maps are keyed by its address, and a new texture given
// the same one would be drawn with the old image's turned pixels.
void TextureCache::forgetUpright(SDL_Texture* t) {
    if (auto u = uprights_.find(t); u != uprights_.end()) {
        SDL_FreeSurface(u->second.pixels);
        uprights_.erase(u);
    }
    for (auto it = turned_.begin(); it != turned_.end();)
        it = it->first.upright == t ? dropTurned(it) : std::next(it);
}

// The image's alpha, 0 to 1, at a point given as fractions of its width and height from the top
// left. Points outside and unreadable images count as transparent. The first call decodes the
// image at its own size and keeps the pixels for later calls.
float TextureCache::alphaAt(const std::string& path, float u, float v) {
    if (u < 0 || v < 0 || u > 1 || v > 1) return 0.0f;
    auto it = sources_.find(path);
    Source& src = it == sources_.end() ? source(path) : it->second;
    if (!src.ok) return 0.0f;
    if (!src.pixels) {
        std::string bytes = src.bytes;
        // A bitmap's bytes were let go after its upload.
        if (bytes.empty()) {
            auto file = resources_ ? resources_->locate(path, {".svg", ".png"}) : std::nullopt;
            if (auto b = file ? readFile(*file) : std::nullopt) bytes = std::move(*b);
        }
        src.pixels = loadImageSurface(bytes, false, 0, 0);
        if (!src.pixels) return 0.0f;
    }
    // u = 1 would give the column just past the last, so the index is clamped.
    int x = std::clamp(static_cast<int>(u * src.pixels->w), 0, src.pixels->w - 1);
    int y = std::clamp(static_cast<int>(v * src.pixels->h), 0, src.pixels->h - 1);
    auto* row = static_cast<const Uint8*>(src.pixels->pixels) + y * src.pixels->pitch;
    Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<float>(px >> 24) / 255.0f;
}

void TextureCache::endFrame() {
    for (auto it = scratch_.begin(); it != scratch_.end();) {
        // Written as a sum because the stamps are unsigned: frame_ - kUnusedFrames would wrap
        // around during the first frames.
        if (it->second.lastUsed + kUnusedFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scratch_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = turned_.begin(); it != turned_.end();)
        it = it->second.lastUsed + kUnusedTurnFrames < frame_ ? dropTurned(it) : std::next(it);
    std::erase_if(seen_, [&](const auto& kv) { return kv.second + kUnusedTurnFrames < frame_; });
    std::erase_if(stretched_, [&](auto& kv) {
        if (kv.second.lastUsed + kUnusedStretchFrames >= frame_) return false;
        dropStretch(kv);
        return true;
    });
    // A copy not drawn straight for a while (drawn another way, or a size gone by) keeps all its
    // pixels for nothing; one the blitter has encoded holds only its runs.
    std::erase_if(blits_, [&](auto& kv) {
        // SDL_MUSTLOCK is true once a blit has RLE-encoded the surface. A copy dropped here is not
        // made again for this texture, and blitSurface returns null from then on.
        if (SDL_MUSTLOCK(kv.second.surface) || kv.second.lastUsed + kUnusedTurnFrames >= frame_) return false;
        dropStretchesOf(kv.second.surface);
        SDL_FreeSurface(kv.second.surface);
        return true;
    });
    // Swapping and clearing keeps the memory of both lists for the next frame.
    askedLast_.swap(askedNow_);
    askedNow_.clear();
    if (frame_ >= sizesDue_) {
        // Stamps only move on, so the earliest a size kept now can go stays good until a size is added.
        sizesDue_ = UINT64_MAX;
        for (auto& [path, src] : sources_) {
            uint64_t keep = src.sizes.size() > kManySizes ? kUnusedManyFrames : kUnusedFrames;
            std::erase_if(src.sizes, [&](const Sized& z) {
                if (z.lastUsed + keep >= frame_) {
                    // The first frame at which this size may go: used last at 100 and kept for
                    // 240, it survives the check at 340 and goes at 341.
                    sizesDue_ = std::min(sizesDue_, z.lastUsed + keep + 1);
                    return false;
                }
                if (!z.texture) return true;
                // Everything keyed by the texture's address goes first, then the texture.
                forgetUpright(z.texture);
                opaque_.erase(z.texture);
                release(z.texture);
                return true;
            });
        }
    }
    ++frame_;
}

// Counts sizes that have been chosen but not made as well; textureCount counts only those with a
// texture. Neither includes the bitmaps' textures.
size_t TextureCache::sizeCount() const {
    size_t n = 0;
    for (auto& [path, s] : sources_)
        n += s.sizes.size();
    return n;
}

size_t TextureCache::textureCount() const {
    size_t n = 0;
    for (auto& [path, s] : sources_)
        n += std::count_if(s.sizes.begin(), s.sizes.end(), [](const Sized& z) { return z.texture; });
    return n;
}

// Copies count at their full size, four bytes per pixel, even where RLE has since encoded them.
size_t TextureCache::blitBytes() const {
    size_t n = stretchedBytes_;
    for (auto& [t, b] : blits_)
        n += static_cast<size_t>(b.surface->w) * static_cast<size_t>(b.surface->h) * 4;
    return n;
}

// Leaves out the blit copies and stretches, which blitBytes reports, so the two can be added
// without counting anything twice.
size_t TextureCache::liveBytes() const {
    size_t n = 0;
    for (auto& [path, s] : sources_) {
        for (const Sized& z : s.sizes)
            if (z.texture) n += static_cast<size_t>(z.w) * static_cast<size_t>(z.h) * 4;
        n += pixelBytes(s.texture);
        if (s.pixels) n += static_cast<size_t>(s.pixels->h) * static_cast<size_t>(s.pixels->pitch);
    }
    for (auto& [k, u] : uprights_)
        n += static_cast<size_t>(u.pixels->h) * static_cast<size_t>(u.pixels->pitch);
    for (auto& [k, t] : turned_)
        n += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    for (auto& [k, t] : scratch_)
        n += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    return n;
}

} // namespace engine::render
