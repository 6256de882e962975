// What a renderer gets while drawing: the SDL renderer, the caches, the screen and the camera.
#pragma once

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Scene;
}

namespace engine::render {

class Camera;
class TextureCache;
class Fonts;

struct DrawContext {
    SDL_Renderer* sdl = nullptr;
    TextureCache* textures = nullptr;
    Fonts* fonts = nullptr;
    Scene* scene = nullptr;
    int width = 0, height = 0;
    // The camera of the world pass; null while screen layers draw.
    const Camera* camera = nullptr;
    // The world depth of the drawable's node, worked out once a frame for the sort.
    float z = 0;
    // False on a frame nobody sees: the SDL calls are skipped, everything else (texture sizes asked
    // of the cache, text layout) runs as on a drawn frame, so the next drawn frame looks the same.
    bool pixels = true;
    // The software renderer's frame, when images may be copied onto it directly (no render
    // target, scale or viewport in the way); null otherwise.
    SDL_Surface* frame = nullptr;
    // World (x, y) at depth z → pixels for the camera.
    Affine2D view(float z) const {
        return camera && camera == viewCamera && z == viewZ ? viewMatrix : viewAt(z);
    }
    Affine2D viewAt(float z) const;
    // The last view asked for: most of a pass draws at a few depths.
    mutable const Camera* viewCamera = nullptr;
    mutable float viewZ = 0;
    mutable Affine2D viewMatrix;
    bool visibleAt(float z) const;

    // The clear waits for the first draw, which may be an opaque image over the whole screen.
    bool clearPending = false;
    Color clearColor;
    void clear(Color c) { clearPending = true, clearColor = c; }
    // Clears now if a clear is waiting: called before anything is drawn.
    void flushClear();
};

} // namespace engine::render
