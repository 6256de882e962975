/*
 * Turns a scene into draw calls in three stages: walk gathers drawables, cameras and screen
 * layers, collect refreshes their sort keys and sorts them, and pass runs each camera over the
 * sorted items and then the screen layers. The walk's result is kept in walked_ and levels_ until
 * the scene's structure version moves. Sorting works on copies of the walked lists. Items refer to
 * their sort keys by index into levels_, so the two must be rebuilt together.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Drawable.h"

#include <SDL.h>
#include <algorithm>

namespace engine::render {
namespace {

// Stands in when the walk found no enabled SortingLayers component.
const SortingLayers kDefaultLayers;

} // namespace

Renderer::Renderer(SDL_Renderer* sdl, int width, int height)
    : sdl_(sdl), width_(width), height_(height), textures_(std::make_unique<TextureCache>(sdl, nullptr)),
      fonts_(std::make_unique<Fonts>(sdl, nullptr)) {
    SDL_RendererInfo info{};
    // A null renderer or a failed query leaves this false, and directFrame then returns no
    // surface.
    software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() = default;

void Renderer::setResources(const Resources* r) {
    textures_->setResources(r);
    fonts_->setResources(r);
}

// Goes depth first, parent before children, and gives each active node the next index, which later
// breaks ties. groups_ serves as a stack of the enclosing sorting groups: a node's group is pushed
// before its own drawables are recorded and popped after its children.
void Renderer::walk(Node& n) {
    if (!n.activeInHierarchy()) return;
    uint32_t index = counter_++;
    const auto& comps = n.components();
    SortingGroup* group = nullptr;
    for (auto& c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        Component* p = c.get();
        // A screen layer ends the walk of this subtree, so the drawables on and below its node
        // never become world items. Returning here, before the push below, keeps groups_ balanced.
        if (auto* screen = componentCast<ScreenLayer>(p)) {
            walked_.screens.push_back(screen);
            return;
        }
        if (auto* cam = componentCast<Camera>(p))
            walked_.cameras.push_back(cam);
        else if (auto* g = componentCast<SortingGroup>(p); g && !group)
            group = g;
        else if (auto* l = componentCast<SortingLayers>(p); l && !layers_)
            layers_ = l;
    }
    // Layer, order and depth stay 0 for now. The pointers let collect read current values each
    // frame without another walk.
    if (group) groups_.push_back({&group->sortingLayer, &group->sortingOrder, &n, 0, 0, 0, index, group});
    for (auto& c : comps) {
        auto* d = componentCast<Drawable>(c.get());
        if (!d || !d->isActiveAndEnabled()) continue;
        // Each drawable gets a copy of its whole group chain plus a level of its own. Inside two
        // nested groups count is 3, and the drawable's own level sits at first + 2.
        auto first = static_cast<uint32_t>(levels_.size());
        levels_.insert(levels_.end(), groups_.begin(), groups_.end());
        levels_.push_back({&d->sortingLayer, &d->sortingOrder, &n, 0, 0, 0, index, d});
        walked_.items.push_back({d, first, static_cast<uint32_t>(groups_.size() + 1)});
    }
    for (size_t i = 0; i < n.children().size(); ++i)
        walk(*n.children()[i]);
    if (group) groups_.pop_back();
}

bool Renderer::before(const Item& a, const Item& b) const {
    size_t n = std::min(a.count, b.count);
    for (size_t i = 0; i < n; ++i) {
        const Level& x = levels_[a.first + i];
        const Level& y = levels_[b.first + i];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.id == y.id) continue; // inside the same group: its members decide
        // Larger z goes first and is painted over by smaller z; equal depth falls back to the
        // order in which the nodes were walked.
        if (x.z != y.z) return x.z > y.z;
        return x.index < y.index;
    }
    // Comparing an item with itself ends here and gives false, as std::sort requires.
    return a.count < b.count;
}

void Renderer::collect(Scene& scene, bool ordered) {
    // What is drawn changes only with the scene's structure, which stays put for most frames.
    if (walked_.version != scene.structureVersion()) {
        walked_.items.clear();
        walked_.cameras.clear();
        walked_.screens.clear();
        levels_.clear();
        groups_.clear();
        layers_ = nullptr;
        counter_ = 0;
        roots_.assign(scene.roots().begin(), scene.roots().end());
        for (Node* r : roots_)
            walk(*r);
        walked_.version = scene.structureVersion();
    }
    items_.assign(walked_.items.begin(), walked_.items.end());
    cameras_.assign(walked_.cameras.begin(), walked_.cameras.end());
    screens_.assign(walked_.screens.begin(), walked_.screens.end());
    // Without pixels the order of the draws changes nothing: only each drawable's own depth is read.
    if (!ordered) {
        // An item's last level is the drawable's own, the one pass takes its depth from. Layer and
        // order may keep old values because nothing compares them on this path.
        for (const Item& it : items_) {
            Level& l = levels_[it.first + it.count - 1];
            l.z = l.node->worldZ();
        }
        return;
    }
    // Places and orders change any frame; the sorts start from the walk's order every time.
    for (Level& l : levels_) {
        l.order = *l.orderOf;
        l.z = l.node->worldZ();
    }
    const SortingLayers& layers = layers_ ? *layers_ : kDefaultLayers;
    // Turning names into indices before the sort keeps string lookups out of the comparisons.
    for (Level& l : levels_)
        l.layer = layers.indexOf(*l.layerName);
    std::sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) { return before(a, b); });
    // Cameras of equal depth keep walk order. The lowest depth comes first, and pass takes the
    // frame's background from it.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(screens_.begin(), screens_.end(),
                     [](ScreenLayer* a, ScreenLayer* b) { return a->screenOrder() < b->screenOrder(); });
}

// Lists everything the walk found, without the enabled and camera visibility checks that pass
// makes before drawing.
std::vector<Drawable*> Renderer::drawOrder(Scene& scene) {
    collect(scene);
    std::vector<Drawable*> out;
    for (auto& it : items_)
        out.push_back(it.drawable);
    return out;
}

// Gives a surface only when its pixels match the renderer's coordinates one to one: no render
// target set, the same size, scale 1 and a viewport covering all of it. With an 800 by 600 frame,
// a viewport 560 high already gives null.
SDL_Surface* Renderer::directFrame() const {
    if (!software_ || SDL_GetRenderTarget(sdl_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : frameSurface_;
    if (!s || s->w != width_ || s->h != height_) return nullptr;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(sdl_, &vp);
    return sx == 1 && sy == 1 && vp.x == 0 && vp.y == 0 && vp.w == s->w && vp.h == s->h ? s : nullptr;
}

void Renderer::draw(Scene& scene, bool pixels) {
    // A frame looked at after none (the first, a headless screenshot) wants many new rasters: a walk
    // without pixels, in the drawn order so sizes come out the same, names them to be made on workers while
    // it goes on.
    if (pixels && !drewPixels_) {
        textures_->beginMaking();
        pass(scene, false, true);
        textures_->finishMaking();
    }
    // Consecutive visible frames skip the extra walk; a single frame without pixels makes the next
    // visible one do it again.
    drewPixels_ = pixels;
    pass(scene, pixels, pixels);
    textures_->endFrame();
}

void Renderer::pass(Scene& scene, bool pixels, bool ordered) {
    collect(scene, ordered);
    DrawContext ctx;
    ctx.sdl = sdl_;
    ctx.textures = textures_.get();
    ctx.fonts = fonts_.get();
    ctx.scene = &scene;
    ctx.width = width_;
    ctx.height = height_;
    ctx.pixels = pixels;
    if (pixels) ctx.frame = directFrame();
    if (pixels) {
        // Clip rectangle and blend mode are renderer state that outlives a frame, so both are set
        // anew before clearing.
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        // The first camera's background fills the frame whatever its clear flag says; the flag
        // counts only for later cameras.
        ctx.clear(cameras_.empty() ? Color::rgb(0x7ec8e3) : cameras_.front()->background);
    }
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera* cam = cameras_[i];
        cam->aspect = static_cast<float>(width_) / static_cast<float>(height_);
        if (pixels && i > 0 && cam->clear) ctx.clear(cam->background);
        ctx.camera = cam;
        for (auto& it : items_) {
            ctx.z = levels_[it.first + it.count - 1].z;
            // The list may stem from an earlier frame's walk, so the enabled state is asked again
            // here.
            if (it.drawable->isActiveAndEnabled() && cam->visibleAt(ctx.z)) it.drawable->draw(ctx);
        }
    }
    ctx.camera = nullptr;
    for (ScreenLayer* s : screens_)
        if (s->isActiveAndEnabled()) s->drawScreen(ctx);
    ctx.flushClear();
}

} // namespace engine::render
