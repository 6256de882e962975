/*
 * Describes a walkable area as an outline with holes, held in the node's local space, and hands it
 * to NavWorld in world space. Shapes come from scene JSON through describe() or from code through
 * setShape(), and both end in changed(), which tells the world that its map is out of date. Before
 * the component is registered that call does nothing, so onEnable() registers first and reports
 * afterwards.
 */
#include "engine/nav/NavMap2D.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/nav/NavWorld.h"

#include <spdlog/spdlog.h>

namespace engine::nav {
namespace {

// [[x, y], …]; anything else is reported and read as no points.
Polygon readPolygon(const nlohmann::json& j, const std::string& where) {
    Polygon out;
    if (!j.is_array()) {
        spdlog::error("nav map: {} must be a list of three or more [x, y] points", where);
        return out;
    }
    for (const auto& p : j) {
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
            spdlog::error("nav map: {} has a point that is not [x, y]", where);
            // Drops the points read so far, since a polygon missing one corner would be a
            // different shape.
            return {};
        }
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return out;
}

} // namespace

NavMap2D::~NavMap2D() {
    if (live_.world) live_.world->remove(*this);
}

void NavMap2D::describe(FieldList<NavMap2D>& f) {
    f.read([](NavMap2D& m, const nlohmann::json& j, ConfigContext&) {
        // Starts from the default shape, not the current one, so keys absent from the JSON take
        // their defaults.
        NavMapShape s;
        if (auto o = j.find("outline"); o != j.end()) s.outline = readPolygon(*o, "\"outline\"");
        if (auto h = j.find("holes"); h != j.end() && h->is_array())
            for (size_t i = 0; i < h->size(); ++i) {
                // A broken hole is left out; the rest of the map still stands.
                Polygon hole = readPolygon((*h)[i], "hole " + std::to_string(i));
                // Fewer than three points enclose no area; this also catches the empty result of a
                // failed read.
                if (hole.size() >= 3) s.holes.push_back(std::move(hole));
            }
        s.cellSize = json::readFloat(j, "cellSize", s.cellSize);
        s.agentRadius = json::readFloat(j, "agentRadius", s.agentRadius);
        // Set once at the end, so the world hears of one change and not one per key.
        m.setShape(std::move(s));
    });
}

void NavMap2D::onEnable() {
    if (!live_.world)
        if (auto* w = scene().service<NavWorld>()) w->add(*this);
    changed();
}

void NavMap2D::onDisable() {
    changed();
}

void NavMap2D::changed() {
    if (live_.world) live_.world->mapChanged();
}

void NavMap2D::setShape(NavMapShape shape) {
    shape_ = std::move(shape);
    changed();
}

NavMapShape NavMap2D::worldShape() const {
    // Works on a copy, so shape_ stays local and repeated calls don't add up. Only points are
    // transformed: with the node at (5, 0) and scale 2, (1, 1) becomes (7, 2), while cellSize and
    // agentRadius keep their values.
    Affine2D m = node().worldMatrix();
    NavMapShape s = shape_;
    for (Vec2& p : s.outline)
        p = m.apply(p);
    for (auto& h : s.holes)
        for (Vec2& p : h)
            p = m.apply(p);
    return s;
}

} // namespace engine::nav
