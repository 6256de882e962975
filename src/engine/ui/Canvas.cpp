/*
 * Turns canvas units into window pixels and draws the interface node by node. Scale, size and root
 * layout all come from scaleFor, and every node's layout is built on its parent's, starting from
 * rootLayout. There are two walks: forEachNode recomputes everything and hands each active node to
 * a callback, while drawScreen runs over lists cached by gather and recomputes a layout when
 * something it depends on has changed. Both apply canvas groups and masks by the same rules, so a
 * change to one walk must be made in the other.
 */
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
#include <cstring>
#include <spdlog/spdlog.h>

namespace engine::ui {
namespace {

// The pixels a mask's rectangle covers, inside the clip already in force.
SDL_Rect maskClip(const UiLayout& l, const std::optional<SDL_Rect>& clip) {
    // All four corners are transformed because a layout may be turned. The clip is then their
    // upright bounding box, so a rotated mask clips to its bounds and not to its slanted edges.
    Vec2 c[4] = {l.toPixels.apply({l.rect.x, l.rect.y}), l.toPixels.apply({l.rect.x + l.rect.w, l.rect.y}),
                 l.toPixels.apply({l.rect.x, l.rect.y + l.rect.h}),
                 l.toPixels.apply({l.rect.x + l.rect.w, l.rect.y + l.rect.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Rounds outwards so partly covered pixels stay visible: x from 10.4 to 20.2 gives r.x = 10
    // and r.w = 21 - 10 = 11.
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) - r.x;
    r.h = static_cast<int>(std::ceil(y1)) - r.y;
    if (clip) {
        SDL_Rect both;
        // Masks that do not overlap leave an empty clip, not an absent one, since an absent clip
        // would mean no clipping at all.
        if (!SDL_IntersectRect(&*clip, &r, &both)) both = {0, 0, 0, 0};
        r = both;
    }
    return r;
}

struct Walk {
    const std::function<void(const Canvas::Visit&)>& fn;
    int w, h;

    // The state is passed by value, so what a group or mask changes here reaches this node's
    // subtree and not its siblings.
    void node(Node& n, const UiLayout& l, float alpha, bool blocks, bool interactable,
              std::optional<SDL_Rect> clip) {
        if (!n.activeInHierarchy()) return;
        if (auto* g = n.getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            // A parent alpha of 0.5 and a group alpha of 0.5 give 0.25, or 0.5 when the group
            // ignores its parents.
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->blocksRaycasts && (blocks || g->ignoreParentGroups);
            interactable = g->interactable && (interactable || g->ignoreParentGroups);
        }
        // The visit holds references and a pointer to this call's variables, so the callback must
        // copy what it wants to keep. It runs before the node's own mask is applied: a mask clips
        // its children, not itself.
        fn({n, l, alpha, blocks, interactable, clip ? &*clip : nullptr});
        if (auto* m = n.getComponent<RectMask>(); m && m->isActiveAndEnabled()) clip = maskClip(l, clip);
        for (size_t i = 0; i < n.children().size(); ++i) {
            Node& c = *n.children()[i];
            node(c, childLayout(l, c), alpha, blocks, interactable, clip);
        }
    }
};

} // namespace

void Canvas::describe(FieldList<Canvas>& f) {
    f.read([](Canvas& c, const nlohmann::json& j, ConfigContext&) {
        // Both sides must be positive because scaleFor divides by them; otherwise the earlier
        // value stays.
        Vec2 ref = json::readVec2(j, "referenceResolution", c.referenceResolution);
        if (ref.x > 0 && ref.y > 0)
            c.referenceResolution = ref;
        else
            spdlog::warn("canvas \"{}\": referenceResolution must be positive", c.node().name());
        // A missing or unknown mode falls back to Fit.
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
        // The smaller ratio wins so that nothing is cut off: a 540 × 1920 window over 1080 × 1920
        // gives min(0.5, 1) = 0.5.
        return std::min(sx, sy);
    case ScaleMode::Constant:
        // A scale of zero or less becomes 1, which keeps sizeFor from dividing by zero.
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::MatchWidthOrHeight:
        break;
    }
    // Blended in log space, so half-way between halving and doubling is no change.
    return std::pow(2.0f, std::log2(sx) * (1 - match) + std::log2(sy) * match);
}

// The result can exceed the reference on one axis. With Fit, a 1080 × 2400 window has scale 1 and
// a canvas of 1080 × 2400 units.
Vec2 Canvas::sizeFor(int w, int h) const {
    float s = scaleFor(w, h);
    return {w / s, h / s};
}

UiLayout Canvas::rootLayout(int w, int h) const {
    float s = scaleFor(w, h);
    Vec2 size = sizeFor(w, h);
    // The negative s turns y up into the window's y down. In a 1080 × 1920 window at scale 1,
    // canvas (0, 0) lands on pixel (540, 960) and canvas y = 960 on pixel row 0.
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

// Both spaces have y up, so no flip is needed: (0, 0) gives the bottom left corner and (0.5, 0.5)
// the origin.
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
    // Collected from the node upwards but applied from the canvas downwards, since each layout
    // needs its parent's. For the canvas's own node the chain is empty and the root layout is
    // returned.
    for (const Node* p = &n; p && p != &canvas->node(); p = p->parent())
        chain.push_back(p);
    UiLayout l = canvas->rootLayout(w, h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        l = childLayout(l, **it);
    return l;
}

void Canvas::gather() {
    drawn_.clear();
    // Slots in placed_ match drawn_ by index, so layouts kept across a new gathering would belong
    // to other nodes.
    placed_.clear();
    graphics_.clear();
    auto add = [&](auto& self, Node& n, int parent) -> void {
        if (!n.activeInHierarchy()) return;
        Drawn d{&n, parent, n.getComponent<RectTransform>()};
        if (auto* g = n.getComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) d.group = g;
        if (auto* m = n.getComponent<RectMask>(); m && m->isActiveAndEnabled()) d.mask = true;
        // A node's graphics are added before its children are visited, which keeps them in one
        // unbroken range from first.
        d.first = static_cast<uint32_t>(graphics_.size());
        for (auto& c : n.components())
            if (auto* g = componentCast<Graphic>(c.get()); g && g->isActiveAndEnabled())
                graphics_.push_back(g);
        d.count = static_cast<uint32_t>(graphics_.size()) - d.first;
        int at = static_cast<int>(drawn_.size());
        // Parents are stored before their children, so drawScreen finds the parent's slot already
        // up to date. They are named by index because drawn_ may reallocate as it grows.
        drawn_.push_back(d);
        for (Node* c : n.children())
            self(self, *c, at);
    };
    add(add, node(), -1);
    gathered_ = node().scene().structureVersion();
}

void Canvas::drawScreen(render::DrawContext& ctx) {
    // Drawing changes no structure, so what was gathered holds for the whole walk.
    if (gathered_ != node().scene().structureVersion()) gather();
    placed_.resize(drawn_.size());
    const SDL_Rect* current = nullptr;
    SDL_Rect held{};
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const Drawn& d = drawn_[i];
        Placed& at = placed_[i];
        // A layout is worked out again only when its parent's, its node's transform or its rectangle
        // changed: most of the interface stays where it is.
        if (d.parent < 0) {
            UiLayout root = rootLayout(ctx.width, ctx.height);
            at.moved = std::memcmp(&root, &at.layout, sizeof root) != 0;
            at.layout = root;
            at.alpha = 1.0f, at.clip = std::nullopt;
        } else {
            const Placed& up = placed_[static_cast<size_t>(d.parent)];
            uint64_t local = d.node->localVersion();
            // A moved parent moves its whole subtree, because layouts are composed from the top
            // down.
            at.moved = up.moved || at.local != local || (d.rect && !(at.rect == Box::of(*d.rect)));
            if (at.moved) {
                at.layout = childLayout(up.layout, *d.node, d.rect);
                at.local = local;
                if (d.rect) at.rect = Box::of(*d.rect);
            }
            // Alpha and clip start again from the parent on every frame, so changes to groups and
            // masks need no tracking.
            at.alpha = up.alpha, at.clip = up.clip;
        }
        if (d.group) at.alpha = d.group->ignoreParentGroups ? d.group->alpha : at.alpha * d.group->alpha;
        const SDL_Rect* clip = at.clip ? &*at.clip : nullptr;
        // A transparent node skips its own graphics but the loop goes on, since a group below that
        // ignores its parents may still show.
        if (at.alpha > 0.0f)
            for (uint32_t k = d.first; k < d.first + d.count; ++k) {
                bool same = (!current && !clip) || (current && clip && SDL_RectEquals(current, clip));
                if (!same && ctx.pixels) {
                    SDL_RenderSetClipRect(ctx.sdl, clip);
                    // Keeps a copy because clip points into this node's slot, which the mask step
                    // below may overwrite. A plain pointer would then make the narrower clip look
                    // as if it were already set.
                    current = clip ? (held = *clip, &held) : nullptr;
                }
                graphics_[k]->drawUi(ctx, at.layout, at.alpha);
            }
        if (d.mask) at.clip = maskClip(at.layout, at.clip);
    }
    // Removes the last clip so it does not carry over into whatever is drawn next.
    if (current) SDL_RenderSetClipRect(ctx.sdl, nullptr);
}

} // namespace engine::ui
