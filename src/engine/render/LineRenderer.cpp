/*
 * Builds lists of world points and draws them as strips whose width and colour run from start to
 * end. A line takes its points from scene data or setters; a trail records its node's position in
 * lateUpdate and drops points that are too old. Both renderers' draw methods pass their points to
 * drawPolyline, which projects each at its own depth and hands pixels to drawStrip.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/render/Draw.h"
#include "engine/render/DrawContext.h"

namespace engine::render {
namespace {

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// World points → pixels with widths and colours from start to end.
void drawPolyline(DrawContext& ctx, const std::vector<Vec3>& world, float w0, float w1, Color c0, Color c1) {
    std::vector<Vec2> px;
    std::vector<float> widths;
    std::vector<Color> colors;
    size_t n = world.size();
    for (size_t i = 0; i < n; ++i) {
        // One point at a depth that is not visible drops the whole line, not just its segment.
        if (!ctx.visibleAt(world[i].z)) return;
        // Progress goes by index, not by length: three points get 0, 0.5 and 1 however they are
        // spaced. A single point would otherwise divide by zero.
        float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
        Affine2D view = ctx.view(world[i].z);
        px.push_back(view.apply(world[i].xy()));
        // view.a serves as pixels per unit: widths 0.2 to 0 give 0.1 halfway, or 10 pixels when
        // view.a is 100.
        widths.push_back((w0 + (w1 - w0) * t) * view.a);
        colors.push_back(lerp(c0, c1, t));
    }
    drawStrip(ctx, px, widths, colors);
}

// The shared keys go first so that the specific ones can override one end: "width" 0.4 with
// "endWidth" 0 tapers from 0.4 to 0. A negative "width" counts as absent.
void readWidthsAndColors(const nlohmann::json& j, float& w0, float& w1, Color& c0, Color& c1) {
    float w = json::readFloat(j, "width", -1);
    if (w >= 0) w0 = w1 = w;
    w0 = json::readFloat(j, "startWidth", w0);
    w1 = json::readFloat(j, "endWidth", w1);
    if (auto c = json::parseColor(j.value("color", nlohmann::json()))) c0 = c1 = *c;
    c0 = json::readColor(j, "startColor", c0);
    c1 = json::readColor(j, "endColor", c1);
}

} // namespace

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points[i] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? points[i] : Vec3{};
}

void LineRenderer::describe(FieldList<LineRenderer>& f) {
    f.read([](LineRenderer& l, const nlohmann::json& j, ConfigContext&) {
        if (auto it = j.find("points"); it != j.end() && it->is_array()) {
            l.points.clear();
            // readVec3 looks a value up by key, so each array element is wrapped in a small
            // object.
            for (const auto& p : *it)
                l.points.push_back(json::readVec3(nlohmann::json{{"p", p}}, "p", {}));
        }
    });
    f.field("useWorldSpace", &LineRenderer::useWorldSpace, kSceneData)
        .field("loop", &LineRenderer::loop, kSceneData);
    f.read([](LineRenderer& l, const nlohmann::json& j, ConfigContext&) {
        readWidthsAndColors(j, l.startWidth, l.endWidth, l.startColor, l.endColor);
    });
    f.field("startColor", &LineRenderer::startColor, kAnimated)
        .field("endColor", &LineRenderer::endColor, kAnimated)
        .field("startWidth", &LineRenderer::startWidth, kAnimated)
        .field("endWidth", &LineRenderer::endWidth, kAnimated);
    f.inherit<Drawable>();
}

void LineRenderer::draw(DrawContext& ctx) {
    if (!ctx.pixels) return;
    if (points.size() < 2) return;
    std::vector<Vec3> world;
    Affine2D m = node().worldMatrix();
    float z = node().worldZ();
    for (const Vec3& p : points)
        world.push_back(useWorldSpace ? p : Vec3(m.apply(p.xy()), z + p.z));
    // The closing point is a copy of the first but gets the end width and colour, as it is last.
    if (loop) world.push_back(world.front());
    drawPolyline(ctx, world, startWidth, endWidth, startColor, endColor);
}

void TrailRenderer::describe(FieldList<TrailRenderer>& f) {
    f.field("time", &TrailRenderer::time, kSceneData | kAnimated)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance, kSceneData)
        .field("emitting", &TrailRenderer::emitting, kSceneData);
    f.read([](TrailRenderer& t, const nlohmann::json& j, ConfigContext&) {
        readWidthsAndColors(j, t.startWidth, t.endWidth, t.startColor, t.endColor);
    });
    f.inherit<Drawable>();
}

void TrailRenderer::lateUpdate() {
    double now = scene().time().time;
    // Points are stored oldest first, so the loop can stop at the first one still young enough. It
    // runs before the emitting test, which lets a stopped trail drain.
    while (!trail_.empty() && now - trail_.front().born > time)
        trail_.pop_front();
    if (!emitting) return;
    Vec3 p = node().worldPosition();
    // The distance is measured from the last stored point, so slow steps add up: with 0.05, two
    // steps of 0.03 in one direction store a point on the second.
    if (trail_.empty() || Vec3::distance(trail_.back().p, p) >= minVertexDistance) trail_.push_back({p, now});
}

void TrailRenderer::draw(DrawContext& ctx) {
    if (!ctx.pixels) return;
    // Newest first, so the start width and colour are at the head, which sits on the node.
    std::vector<Vec3> world;
    if (emitting) world.push_back(node().worldPosition());
    // The newest stored point often equals the node's position; skipping it avoids a segment of no
    // length.
    for (auto it = trail_.rbegin(); it != trail_.rend(); ++it)
        if (world.empty() || !Vec3::approxEqual(world.back(), it->p)) world.push_back(it->p);
    if (world.size() < 2) return;
    drawPolyline(ctx, world, startWidth, endWidth, startColor, endColor);
}

} // namespace engine::render
