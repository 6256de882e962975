// A Detour navigation mesh built with Recast from a flat polygon map (an outline with holes).
// The game's x/y plane is Recast's x/z plane.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine::nav {

using Polygon = std::vector<Vec2>;

struct NavMapShape {
    Polygon outline;            // where agents may walk, world units
    std::vector<Polygon> holes; // where they may not, inside the outline
    float cellSize = 0.05f;     // the voxel size: smaller follows the shapes closer but builds slower
    float agentRadius = 0.1f;   // walls and holes keep agents this far away
};

struct NavPoint {
    uint64_t poly = 0; // Detour polygon reference
    Vec2 point;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null with the reason in *error when the shape cannot make a mesh.
    static std::unique_ptr<NavMesh> build(const NavMapShape& shape, std::string* error);

    // The nearest point on the mesh within maxDistance (by default anywhere on the map).
    std::optional<NavPoint> nearest(Vec2 p, float maxDistance = -1) const;
    bool contains(Vec2 p) const;
    // Corner points of the shortest path from one point to another (both moved onto the mesh);
    // empty when there is none.
    std::vector<Vec2> path(Vec2 from, Vec2 to) const;
    // The corners of the shortest way from a point on the mesh to another, the start left out: the
    // last is the goal, or the nearest point to it that can be reached. False when there is no way.
    bool corners(NavPoint from, NavPoint to, std::vector<Vec2>& out) const;
    // Whether p lies over the polygon, edges included.
    bool over(uint64_t poly, Vec2 p) const;
    // From a point on the mesh towards another, sliding along any wall on the way.
    NavPoint moveAlong(NavPoint from, Vec2 to) const;
    int polygonCount() const;
    float agentRadius() const { return agentRadius_; }

    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    float extent_ = 1; // half the map's diagonal: "anywhere" for nearest-point searches
    float agentRadius_ = 0;
};

// Recast's 3D point for a map point, and back.
inline void toDetour(Vec2 p, float* out) {
    out[0] = p.x;
    out[1] = 0.0f;
    out[2] = p.y;
}
inline Vec2 fromDetour(const float* v) {
    return {v[0], v[2]};
}

} // namespace engine::nav
