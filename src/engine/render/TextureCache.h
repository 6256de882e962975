// Sprite images by resource path: SVGs rasterised once at the size they are drawn (cached by path
// and size), PNGs loaded once. Sizes that stop being drawn are dropped after a while.
// Turned sprites are kept turned too: SDL's rotated copy on the software renderer scales, turns and
// allocates on every call, many times the cost of a plain copy.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {
class Resources;
}

namespace engine::render {

class TextureCache {
    struct Source;

public:
    // A component's hold on its image here, so a draw hashes the path only when the path (or the
    // cache) changes: every frame walks every sprite, seen or not. Entries live as long as the cache.
    class Ref {
        friend class TextureCache;
        uint64_t cache_ = 0;
        std::string path_;
        Source* source_ = nullptr;
        // The last size asked for, when it found its raster size as it was: asked again, it finds
        // the same one.
        int askedW_ = 0, askedH_ = 0, w_ = 0, h_ = 0;
        size_t at_ = SIZE_MAX;
    };

    TextureCache(SDL_Renderer* sdl, const Resources* resources);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    void setResources(const Resources* r) { resources_ = r; }

    // The image's own size in pixels (an SVG's document size); nullopt when it cannot be read.
    std::optional<Vec2> naturalSize(const std::string& path);
    std::optional<Vec2> naturalSize(Ref& ref, const std::string& path);
    // A texture for drawing path at about w × h pixels; null when the image cannot be read.
    // make false (a frame nobody looks at) picks and keeps the size as a draw would, without the
    // raster, which the first drawn frame makes; it returns null.
    SDL_Texture* get(const std::string& path, int w, int h, bool make = true);
    SDL_Texture* get(Ref& ref, const std::string& path, int w, int h, bool make = true);
    // The size last asked for through ref, asked again without a raster by a caller that knows its path
    // is the same: only the size's stamp moves, as get's would. False when get must look (another size,
    // the size gone or moved, rasters being made).
    bool touch(Ref& ref, int w, int h) {
        Sized* z = sdl_ ? lastAsked(ref, w, h, false) : nullptr;
        if (z) z->lastUsed = frame_;
        return z;
    }
    // Whether ref holds an entry of this cache, so the image's own size read through it stays good.
    bool holds(const Ref& ref) const { return ref.cache_ == id_ && ref.source_; }
    // Between these, every SVG size asked for without its raster (a get with make false) is made
    // on worker threads as it is named: a first frame needs dozens, and one after another they are
    // most of its wait. finishMaking waits for them; a get that makes waits too.
    void beginMaking();
    void finishMaking();
    // Alpha (0–1) of the image at u, v (0–1 from the top left); 0 outside or when unreadable.
    float alphaAt(const std::string& path, float u, float v);

    // Whether every pixel of a texture from this cache is fully opaque (it may then be copied
    // without blending, which the software renderer does several times faster).
    bool isOpaque(SDL_Texture* t) const { return opaque_.count(t) != 0; }

    // A texture drawn by code: the one kept for owner when its size and key are unchanged, else
    // refilled through fill (32-bit ARGB pixels, pitch in bytes). Null when none can be made.
    template <class Fill>
    SDL_Texture* scratch(const void* owner, int w, int h, std::span<const float> key, Fill&& fill) {
        bool stale = false;
        SDL_Texture* t = scratchFor(owner, w, h, key, stale);
        if (!t || !stale) return t;
        uint32_t* pixels = nullptr;
        int pitch = 0;
        if (!lockScratch(t, pixels, pitch)) return nullptr;
        fill(pixels, pitch);
        return unlockScratch(owner, t, key);
    }

    // upright (an SVG texture from get) stretched to w × h, mirrored by flip (SDL_RendererFlip bits)
    // and turned deg degrees clockwise on screen, snapped to whole steps of kTurnStep; a blit surface
    // to copy unscaled about the same centre. Null when upright is not an SVG raster of this cache, and
    // the first time an angle is asked for (SDL's rotated copy draws that once), and on a renderer
    // that turns images itself (a GPU's).
    static constexpr double kTurnStep = 1.0;
    SDL_Surface* turned(SDL_Texture* upright, double deg, int w, int h, int flip);

    // On the software renderer, the pixels of a texture this cache made (sizes, PNGs, turned), kept
    // for copying straight onto the frame: SDL's run-length blitter skips see-through runs and
    // copies opaque ones, where the renderer's copy blends every pixel. Null elsewhere, and for one
    // not drawn this way for a second (its copy is let go).
    SDL_Surface* blitSurface(SDL_Texture* t);
    // Part src of a blit surface stretched to w × h, as the renderer's linear stretch makes it, kept
    // while it is drawn. Null until a size is asked for on two frames running (an animation's sizes
    // pass by) unless made atOnce, and when it cannot be made.
    SDL_Surface* stretched(SDL_Surface* from, const SDL_Rect& src, int w, int h, bool atOnce = false);

    // Called once a frame: sizes unused for a few seconds are released.
    void endFrame();
    size_t textureCount() const;
    // Sizes held, with their rasters or not yet.
    size_t sizeCount() const;
    // Bytes of pixels held in textures this cache made (4 a pixel).
    size_t liveBytes() const;
    // At most this many bytes in blit surfaces and their stretches (run-length encoded ones hold less).
    size_t blitBytes() const;

private:
    struct Sized {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool making = false; // on a worker
    };
    struct Making;
    struct Source {
        bool ok = false;
        bool svg = false;
        std::string bytes;
        Vec2 natural;
        SDL_Texture* texture = nullptr; // PNG
        SDL_Surface* pixels = nullptr;  // natural size, for alpha tests, made on demand
        uint64_t lastNewSize = 0;       // frame a new size was last rasterised
        std::vector<Sized> sizes;       // few: a linear search beats hashing a key
    };
    // The pixels of a cached texture, kept once it is drawn turned.
    struct Upright {
        Source* source = nullptr;
        SDL_Surface* pixels = nullptr;
    };
    struct TurnKey {
        SDL_Texture* upright;
        int step, w, h, flip;
        bool operator==(const TurnKey&) const = default;
    };
    struct TurnKeyHash {
        size_t operator()(const TurnKey& k) const;
    };
    SDL_Texture* scratchFor(const void* owner, int w, int h, std::span<const float> key, bool& stale);
    bool lockScratch(SDL_Texture* t, uint32_t*& pixels, int& pitch);
    SDL_Texture* unlockScratch(const void* owner, SDL_Texture* t, std::span<const float> key);
    Source& source(const std::string& path);
    Source& source(Ref& ref, const std::string& path);
    // exactAt: where the size asked for was found without snapping it (SIZE_MAX otherwise).
    SDL_Texture* get(Source& src, int w, int h, bool make, size_t* exactAt = nullptr);
    // The size ref asked for last when it is still where it was found (null otherwise).
    Sized* lastAsked(Ref& ref, int w, int h, bool make) {
        if (making_ || ref.cache_ != id_ || !ref.source_ || ref.askedW_ != w || ref.askedH_ != h)
            return nullptr;
        auto& sizes = ref.source_->sizes;
        if (ref.at_ >= sizes.size()) return nullptr;
        Sized& z = sizes[ref.at_];
        return z.w == ref.w_ && z.h == ref.h_ && !z.making && (!make || z.texture) ? &z : nullptr;
    }
    SDL_Texture* rasterise(Source& src, int w, int h);
    void queue(const Source& src, Sized& z);
    SDL_Texture* upload(SDL_Surface* s);
    SDL_Texture* upload(SDL_Surface* s, bool opaque);
    // blitFrom: the pixels a software renderer's direct copies use (none: not kept).
    SDL_Texture* finish(SDL_Texture* t, bool opaque, const SDL_Surface* blitFrom);
    void keepForBlits(SDL_Texture* t, SDL_Surface* copy);
    // Destroys a texture of this cache with its blit surface and whatever was stretched from it.
    void release(SDL_Texture* t);
    void forgetUpright(SDL_Texture* t);

    SDL_Renderer* sdl_;
    const Resources* resources_;
    uint64_t id_; // tells a Ref from another cache, even one at the same address
    bool software_ = false;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_set<SDL_Texture*> opaque_;
    std::unordered_map<SDL_Texture*, Upright> uprights_;
    struct Turned {
        SDL_Surface* surface = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    using TurnedMap = std::unordered_map<TurnKey, Turned, TurnKeyHash>;
    TurnedMap::iterator dropTurned(TurnedMap::iterator it);
    TurnedMap turned_;
    std::unordered_map<TurnKey, uint64_t, TurnKeyHash> seen_; // asked for once, at this frame
    size_t turnedBytes_ = 0;
    struct Blit {
        SDL_Surface* surface = nullptr;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<SDL_Texture*, Blit> blits_;
    struct StretchKey {
        SDL_Surface* from;
        int x, y, sw, sh, w, h;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const;
    };
    struct Stretch {
        SDL_Surface* surface = nullptr;
        uint64_t lastUsed = 0;
    };
    void dropStretch(const std::pair<const StretchKey, Stretch>& kv);
    void dropStretchesOf(SDL_Surface* from);
    std::unordered_map<StretchKey, Stretch, StretchKeyHash> stretched_;
    std::vector<StretchKey> askedLast_, askedNow_; // not made yet, by frame
    size_t stretchedBytes_ = 0;
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<float> key;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Scratch> scratch_;
    uint64_t frame_ = 1;
    // No size is let go before this frame: most frames let none go, and need not look.
    uint64_t sizesDue_ = 0;
    std::unique_ptr<Making> making_;
};

// Loads an image file or SVG text into a 32-bit ARGB surface; w/h > 0 rasterise an SVG at that size.
SDL_Surface* loadImageSurface(const std::string& bytes, bool svg, int w, int h);
// src (sw × sh ARGB, straight alpha) stretched to w × h, mirrored by flip and turned by the angle of
// cosine c and sine s (clockwise, y down) about the centre of out (tw × th), sampled bilinearly.
void turnPixels(const uint32_t* src, int sw, int sh, int pitch, float c, float s, int w, int h, int flip,
                uint32_t* out, int tw, int th);
// An SVG document's size in pixels from its root element's width and height (or its viewBox), as
// the rasteriser would make it; nullopt when the root does not say plainly.
std::optional<Vec2> svgDocumentSize(std::string_view svg);
// The SVG cut to rows y0 to y1 of its raster at w × h: rasterised at w × (y1 − y0) it makes those rows,
// so a large image can be made in parts side by side. Nullopt when the root has no view box drawn at
// one plain scale.
std::optional<std::string> svgRowsDocument(const std::string& svg, int w, int h, int y0, int y1);

} // namespace engine::render
