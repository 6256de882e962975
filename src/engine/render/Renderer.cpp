#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"

#include <SDL.h>

namespace engine::render {

void Renderer::draw(Scene& scene) {
    Color bg = Color::rgb(0x7ec8e3);
    if (Camera* cam = Camera::main(scene)) {
        cam->aspect = static_cast<float>(width_) / static_cast<float>(height_);
        bg = cam->background;
    }
    SDL_SetRenderDrawColor(sdl_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                           static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderClear(sdl_);
}

} // namespace engine::render
