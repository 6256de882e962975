// Draws the scene into an SDL renderer: every enabled camera's world view, then the UI.
#pragma once

#include "engine/core/Scene.h"

struct SDL_Renderer;

namespace engine::render {

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, int width, int height) : sdl_(sdl), width_(width), height_(height) {}
    virtual ~Renderer() = default;
    void resize(int w, int h) { width_ = w, height_ = h; }
    virtual void draw(Scene& scene);
    SDL_Renderer* sdl() const { return sdl_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Renderer* sdl_;
    int width_, height_;
};

} // namespace engine::render
