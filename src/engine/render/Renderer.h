// Draws the scene into an SDL renderer: every enabled camera's world view in depth order (renderers
// sorted by layer, order and group), then the screen layers (UI canvases) over them.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::render {

class Camera;
class Drawable;
class ScreenLayer;
class SortingLayers;

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, int width, int height);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int w, int h) { width_ = w, height_ = h; }
    // Without pixels (a frame nobody looks at) only what a drawn frame changes besides them runs:
    // cameras' aspect, text meshes and their effects.
    virtual void draw(Scene& scene, bool pixels = true);
    SDL_Renderer* sdl() const { return sdl_; }
    // The surface a software renderer draws into when it is not a window's (a headless frame); without
    // it turned images go through SDL's rotated copy.
    void setFrameSurface(SDL_Surface* s) { frameSurface_ = s; }
    int width() const { return width_; }
    int height() const { return height_; }

    TextureCache& textures() { return *textures_; }
    Fonts& fonts() { return *fonts_; }
    void setResources(const Resources* r);

    // The world renderers in the order a camera draws them.
    std::vector<Drawable*> drawOrder(Scene& scene);

private:
    struct Level {
        const std::string* layerName;
        const int* orderOf;
        const Node* node;
        int layer;
        int order;
        float z;
        uint32_t index;
        const void* id;
    };
    // A drawable's levels, outermost group first, are a run in levels_.
    struct Item {
        Drawable* drawable;
        uint32_t first, count;
    };
    void collect(Scene& scene, bool ordered = true);
    void pass(Scene& scene, bool pixels, bool ordered);
    void walk(Node& n);
    bool before(const Item& a, const Item& b) const;
    SDL_Surface* directFrame() const;

    SDL_Renderer* sdl_;
    int width_, height_;
    bool software_ = false;
    SDL_Surface* frameSurface_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Fonts> fonts_;
    bool drewPixels_ = false;
    // Rebuilt each frame; kept to reuse their storage.
    std::vector<Item> items_;
    std::vector<Level> levels_, groups_;
    std::vector<Node*> roots_;
    std::vector<Camera*> cameras_;
    std::vector<ScreenLayer*> screens_;
    SortingLayers* layers_ = nullptr;
    // The last walk of the scene, kept while its structure stays the same.
    struct Walked {
        uint64_t version = 0;
        std::vector<Item> items;
        std::vector<Camera*> cameras;
        std::vector<ScreenLayer*> screens;
    } walked_;
    uint32_t counter_ = 0;
};

} // namespace engine::render
