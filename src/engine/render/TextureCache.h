// Sprite images by resource path: SVGs rasterised once at the size they are drawn (cached by path
// and size), PNGs loaded once. Sizes that stop being drawn are dropped after a while.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {
class Resources;
}

namespace engine::render {

class TextureCache {
public:
    TextureCache(SDL_Renderer* sdl, const Resources* resources) : sdl_(sdl), resources_(resources) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    void setResources(const Resources* r) { resources_ = r; }

    // The image's own size in pixels (an SVG's document size); nullopt when it cannot be read.
    std::optional<Vec2> naturalSize(const std::string& path);
    // A texture for drawing path at about w × h pixels; null when the image cannot be read.
    SDL_Texture* get(const std::string& path, int w, int h);
    // Alpha (0–1) of the image at u, v (0–1 from the top left); 0 outside or when unreadable.
    float alphaAt(const std::string& path, float u, float v);

    // Whether every pixel of a texture from this cache is fully opaque (it may then be copied
    // without blending, which the software renderer does several times faster).
    bool isOpaque(SDL_Texture* t) const { return opaque_.count(t) != 0; }

    // A texture drawn by code: the one kept for owner when its size and key are unchanged, else
    // refilled through fill (32-bit ARGB pixels, pitch in bytes). Null when none can be made.
    SDL_Texture* scratch(const void* owner, int w, int h, const std::vector<float>& key,
                         const std::function<void(uint32_t* pixels, int pitch)>& fill);

    // Called once a frame: sizes unused for a few seconds are released.
    void endFrame();
    size_t textureCount() const { return sized_.size(); }

private:
    struct Source {
        bool ok = false;
        bool svg = false;
        std::string bytes;
        Vec2 natural;
        SDL_Texture* texture = nullptr; // PNG
        SDL_Surface* pixels = nullptr;  // natural size, for alpha tests, made on demand
        uint64_t lastNewSize = 0;       // frame a new size was last rasterised
        int sizes = 0;
    };
    struct Sized {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        std::string path;
    };
    Source& source(const std::string& path);
    SDL_Texture* rasterise(Source& src, int w, int h);
    SDL_Texture* upload(SDL_Surface* s);

    SDL_Renderer* sdl_;
    const Resources* resources_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Sized> sized_;
    std::unordered_set<SDL_Texture*> opaque_;
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<float> key;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Scratch> scratch_;
    uint64_t frame_ = 1;
};

// Loads an image file or SVG text into a 32-bit ARGB surface; w/h > 0 rasterise an SVG at that size.
SDL_Surface* loadImageSurface(const std::string& bytes, bool svg, int w, int h);

} // namespace engine::render
