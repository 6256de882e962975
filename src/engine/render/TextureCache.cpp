#include "engine/render/TextureCache.h"

#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::render {
namespace {

constexpr int kMaxSide = 4096;
constexpr uint64_t kUnusedFrames = 240;
// While a path keeps getting new sizes (a scale animation), sizes snap to steps of 2^(1/4).
constexpr uint64_t kAnimatingFrames = 10;

int snapUp(int v) {
    float step = std::pow(2.0f, std::ceil(std::log2(static_cast<float>(std::max(v, 1))) * 4.0f) / 4.0f);
    return static_cast<int>(std::ceil(step));
}

} // namespace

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

SDL_Texture* TextureCache::scratch(const void* owner, int w, int h, const std::vector<float>& key,
                                   const std::function<void(uint32_t*, int)>& fill) {
    if (!sdl_ || w <= 0 || h <= 0) return nullptr;
    Scratch& s = scratch_[owner];
    s.lastUsed = frame_;
    if (s.texture && s.w == w && s.h == h && s.key == key) return s.texture;
    if (s.texture && (s.w != w || s.h != h)) SDL_DestroyTexture(s.texture), s.texture = nullptr;
    if (!s.texture) {
        s.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!s.texture) return nullptr;
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        s.w = w, s.h = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    fill(static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(s.texture);
    s.key = key;
    return s.texture;
}

TextureCache::~TextureCache() {
    for (auto& [k, s] : scratch_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [k, s] : sized_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [k, s] : sources_) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        if (s.pixels) SDL_FreeSurface(s.pixels);
    }
}

TextureCache::Source& TextureCache::source(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    Source& s = sources_[path];
    auto file = resources_ ? resources_->locate(path, {".svg", ".png"}) : std::nullopt;
    auto bytes = file ? readFile(*file) : std::nullopt;
    if (!bytes) {
        spdlog::warn("sprite \"{}\" not found", path);
        return s;
    }
    s.svg = file->extension() == ".svg";
    s.bytes = std::move(*bytes);
    SDL_Surface* natural = loadImageSurface(s.bytes, false, 0, 0);
    if (!natural) {
        spdlog::warn("sprite \"{}\" cannot be read: {}", path, SDL_GetError());
        return s;
    }
    s.natural = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
    s.ok = true;
    if (!s.svg && sdl_) {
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

SDL_Texture* TextureCache::upload(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x)
            opaque = (row[x] >> 24) == 0xff;
    }
    if (opaque) opaque_.insert(t);
    return t;
}

SDL_Texture* TextureCache::rasterise(Source& src, int w, int h) {
    SDL_Surface* surf = loadImageSurface(src.bytes, true, w, h);
    if (!surf) return nullptr;
    SDL_Texture* t = upload(surf);
    SDL_FreeSurface(surf);
    return t;
}

SDL_Texture* TextureCache::get(const std::string& path, int w, int h) {
    if (path.empty() || !sdl_) return nullptr;
    Source& src = source(path);
    if (!src.ok) return nullptr;
    if (!src.svg) return src.texture;
    // Keep the document's aspect: rasterise large enough to cover w × h, then let the draw stretch.
    float scale = std::max(w / src.natural.x, h / src.natural.y);
    int rw = std::max(1, static_cast<int>(std::ceil(src.natural.x * scale - 0.01f)));
    int rh = std::max(1, static_cast<int>(std::ceil(src.natural.y * scale - 0.01f)));
    if (std::max(rw, rh) > kMaxSide) {
        float k = static_cast<float>(kMaxSide) / std::max(rw, rh);
        rw = std::max(1, static_cast<int>(rw * k)), rh = std::max(1, static_cast<int>(rh * k));
    }
    auto keyOf = [&](int kw, int kh) { return path + '#' + std::to_string(kw) + 'x' + std::to_string(kh); };
    auto it = sized_.find(keyOf(rw, rh));
    if (it == sized_.end()) {
        if (src.sizes > 0 && src.lastNewSize + kAnimatingFrames >= frame_) {
            int side = snapUp(std::max(rw, rh));
            float k = static_cast<float>(side) / std::max(rw, rh);
            rw = std::max(1, static_cast<int>(std::lround(rw * k)));
            rh = std::max(1, static_cast<int>(std::lround(rh * k)));
            it = sized_.find(keyOf(rw, rh));
        }
        if (it == sized_.end()) {
            Sized s;
            s.texture = rasterise(src, rw, rh);
            s.path = path;
            if (!s.texture) return nullptr;
            src.lastNewSize = frame_;
            ++src.sizes;
            it = sized_.emplace(keyOf(rw, rh), std::move(s)).first;
        }
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

float TextureCache::alphaAt(const std::string& path, float u, float v) {
    if (u < 0 || v < 0 || u > 1 || v > 1) return 0.0f;
    auto it = sources_.find(path);
    Source& src = it == sources_.end() ? source(path) : it->second;
    if (!src.ok) return 0.0f;
    if (!src.pixels) {
        std::string bytes = src.bytes;
        if (bytes.empty()) {
            auto file = resources_ ? resources_->locate(path, {".svg", ".png"}) : std::nullopt;
            if (auto b = file ? readFile(*file) : std::nullopt) bytes = std::move(*b);
        }
        src.pixels = loadImageSurface(bytes, false, 0, 0);
        if (!src.pixels) return 0.0f;
    }
    int x = std::clamp(static_cast<int>(u * src.pixels->w), 0, src.pixels->w - 1);
    int y = std::clamp(static_cast<int>(v * src.pixels->h), 0, src.pixels->h - 1);
    auto* row = static_cast<const Uint8*>(src.pixels->pixels) + y * src.pixels->pitch;
    Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<float>(px >> 24) / 255.0f;
}

void TextureCache::endFrame() {
    for (auto it = scratch_.begin(); it != scratch_.end();) {
        if (it->second.lastUsed + kUnusedFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scratch_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sized_.begin(); it != sized_.end();) {
        if (it->second.lastUsed + kUnusedFrames < frame_) {
            opaque_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            if (auto s = sources_.find(it->second.path); s != sources_.end()) --s->second.sizes;
            it = sized_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace engine::render
