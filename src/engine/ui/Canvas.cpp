#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine::ui {
namespace {

struct Walk {
    const std::function<void(const Canvas::Visit&)>& fn;
    int w, h;

    void node(Node& n, const UiLayout& l, float alpha, bool blocks, bool interactable,
              std::optional<SDL_Rect> clip) {
        if (!n.activeInHierarchy()) return;
        if (auto* g = n.getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->blocksRaycasts && (blocks || g->ignoreParentGroups);
            interactable = g->interactable && (interactable || g->ignoreParentGroups);
        }
        fn({n, l, alpha, blocks, interactable, clip ? &*clip : nullptr});
        if (auto* m = n.getComponent<RectMask>(); m && m->isActiveAndEnabled()) {
            Vec2 c[4] = {l.toPixels.apply({l.rect.x, l.rect.y}),
                         l.toPixels.apply({l.rect.x + l.rect.w, l.rect.y}),
                         l.toPixels.apply({l.rect.x, l.rect.y + l.rect.h}),
                         l.toPixels.apply({l.rect.x + l.rect.w, l.rect.y + l.rect.h})};
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const Vec2& p : c)
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
            r.w = static_cast<int>(std::ceil(x1)) - r.x;
            r.h = static_cast<int>(std::ceil(y1)) - r.y;
            if (clip) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&*clip, &r, &both)) both = {0, 0, 0, 0};
                r = both;
            }
            clip = r;
        }
        for (size_t i = 0; i < n.children().size(); ++i) {
            Node& c = *n.children()[i];
            node(c, childLayout(l, c), alpha, blocks, interactable, clip);
        }
    }
};

} // namespace

void Canvas::describe(FieldList<Canvas>& f) {
    f.read([](Canvas& c, const nlohmann::json& j, ConfigContext&) {
        Vec2 ref = json::readVec2(j, "referenceResolution", c.referenceResolution);
        if (ref.x > 0 && ref.y > 0)
            c.referenceResolution = ref;
        else
            spdlog::warn("canvas \"{}\": referenceResolution must be positive", c.node().name());
        std::string mode = json::readString(j, "scaleMode", "fit");
        c.scaleMode = mode == "matchWidthOrHeight" ? ScaleMode::MatchWidthOrHeight
                      : mode == "constant"         ? ScaleMode::Constant
                                                   : ScaleMode::Fit;
        c.match = std::clamp(json::readFloat(j, "match", c.match), 0.0f, 1.0f);
    });
    f.field("scaleFactor", &Canvas::scaleFactor, kSceneData)
        .field("sortingOrder", &Canvas::sortingOrder, kSceneData);
}

float Canvas::scaleFor(int w, int h) const {
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (scaleMode) {
    case ScaleMode::Fit:
        return std::min(sx, sy);
    case ScaleMode::Constant:
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::MatchWidthOrHeight:
        break;
    }
    // Blended in log space, so half-way between halving and doubling is no change.
    return std::pow(2.0f, std::log2(sx) * (1 - match) + std::log2(sy) * match);
}

Vec2 Canvas::sizeFor(int w, int h) const {
    float s = scaleFor(w, h);
    return {w / s, h / s};
}

UiLayout Canvas::rootLayout(int w, int h) const {
    float s = scaleFor(w, h);
    Vec2 size = sizeFor(w, h);
    return {{s, 0, 0, -s, w * 0.5f, h * 0.5f}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

void Canvas::screenSize(int& w, int& h) const {
    auto* r = node().scene().service<render::Renderer>();
    w = r ? r->width() : static_cast<int>(referenceResolution.x);
    h = r ? r->height() : static_cast<int>(referenceResolution.y);
}

Vec2 Canvas::size() const {
    int w, h;
    screenSize(w, h);
    return sizeFor(w, h);
}

float Canvas::scale() const {
    int w, h;
    screenSize(w, h);
    return scaleFor(w, h);
}

Vec2 Canvas::viewportToCanvas(Vec2 v) const {
    Vec2 s = size();
    return {v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f};
}

Vec2 Canvas::screenToCanvas(Vec2 p) const {
    int w, h;
    screenSize(w, h);
    return rootLayout(w, h).toLocal(p);
}

Vec2 Canvas::canvasToScreen(Vec2 c) const {
    int w, h;
    screenSize(w, h);
    return rootLayout(w, h).toPixels.apply(c);
}

void Canvas::forEachNode(int w, int h, const std::function<void(const Visit&)>& fn) const {
    Walk walk{fn, w, h};
    walk.node(node(), rootLayout(w, h), 1.0f, true, true, std::nullopt);
}

Canvas* Canvas::of(const Node& n) {
    return n.getComponentInParent<Canvas>();
}

std::optional<UiLayout> Canvas::layoutOf(const Node& n) {
    Canvas* canvas = of(n);
    if (!canvas) return std::nullopt;
    int w, h;
    canvas->screenSize(w, h);
    std::vector<const Node*> chain;
    for (const Node* p = &n; p && p != &canvas->node(); p = p->parent())
        chain.push_back(p);
    UiLayout l = canvas->rootLayout(w, h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        l = childLayout(l, **it);
    return l;
}

void Canvas::drawScreen(render::DrawContext& ctx) {
    const SDL_Rect* current = nullptr;
    SDL_Rect held{};
    forEachNode(ctx.width, ctx.height, [&](const Visit& v) {
        if (v.alpha <= 0.0f) return;
        // Straight off the node's list: a vector a node each frame was most of the frame's allocations.
        for (auto& c : v.node.components()) {
            auto* g = componentCast<Graphic>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            bool same = (!current && !v.clip) || (current && v.clip && SDL_RectEquals(current, v.clip));
            if (!same && ctx.pixels) {
                SDL_RenderSetClipRect(ctx.sdl, v.clip);
                current = v.clip ? (held = *v.clip, &held) : nullptr;
            }
            g->drawUi(ctx, v.layout, v.alpha);
        }
    });
    if (current) SDL_RenderSetClipRect(ctx.sdl, nullptr);
}

} // namespace engine::ui
