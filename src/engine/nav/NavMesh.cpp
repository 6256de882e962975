/*
 * Turns an outline with holes into a Detour mesh and answers nearest-point, path and movement
 * queries on it. The build lays a flat ground into cells, clears those outside the outline or in a
 * hole, and takes the rest through Recast's stages into a single Detour tile. A free point is
 * first snapped to the mesh, which gives the polygon reference that the path and movement queries
 * start from. The const queries share one Detour query object with its own search state, so they
 * must not run on several threads at once.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>

namespace engine::nav {
namespace {

constexpr unsigned short kWalkFlag = 1; // Detour's default filter skips polygons without flags
constexpr int kMaxPolyNodes = 2048;
// Caps polygons and corners alike: a path through more polygons than this is cut short and ends on
// the way.
constexpr int kMaxPath = 256;

// Even-odd rule: counts the edges crossed by a ray from p towards larger x. In a unit square,
// (0.5, 0.5) crosses only the edge at x = 1, so it is inside.
bool inside(const Polygon& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        // The uneven comparison skips level edges, which would divide by zero, and counts a corner
        // shared by two edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Owners for Recast's intermediate results.
struct RecastParts {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Runs on every early return from build, so a failed stage needs no cleanup of its own.
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// True for an empty polygon, so callers check the size as well.
bool finite(const Polygon& p) {
    return std::all_of(p.begin(), p.end(), [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); });
}

} // namespace

NavMesh::~NavMesh() {
    // The query points into the mesh and goes first. Either may be null when build gave up
    // halfway.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::build(const NavMapShape& shape, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return nullptr;
    };
    if (shape.outline.size() < 3 || !finite(shape.outline))
        return fail("the outline needs three or more points");
    for (const Polygon& h : shape.holes)
        if (h.size() < 3 || !finite(h)) return fail("every hole needs three or more points");
    float cs = shape.cellSize;
    // Written as a negated comparison so that NaN is refused too.
    if (!(cs >= 0.005f)) return fail("the cell size must be at least 0.005");

    Vec2 lo = shape.outline[0], hi = lo;
    for (Vec2 p : shape.outline)
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // Counted in floats before any grid is allocated: 50 by 50 units at 0.05 is 1000 by 1000, a
    // million cells, and passes.
    if ((hi.x - lo.x) / cs * (hi.y - lo.y) / cs > 4e6f)
        return fail("the map has too many cells for its cell size");
    // Two spare cells on each side keep the outline off the edge of the grid.
    float margin = 2 * cs;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = cs;
    cfg.walkableSlopeAngle = 45;
    cfg.walkableHeight = 2;
    cfg.walkableClimb = 1;
    // Whole cells, rounded up so agents never get less room than asked: 0.12 at 0.05 is 2.4, so 3
    // cells or 0.15 units.
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, shape.agentRadius) / cs));
    cfg.maxEdgeLen = 0;
    cfg.maxSimplificationError = 1.0f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cs * 6; // must be above zero or the detail mesh is garbage
    cfg.detailSampleMaxError = cs;
    // The ground lies at height 0, so one unit below and above is enough to hold it.
    cfg.bmin[0] = lo.x - margin, cfg.bmin[1] = -1, cfg.bmin[2] = lo.y - margin;
    cfg.bmax[0] = hi.x + margin, cfg.bmax[1] = 1, cfg.bmax[2] = hi.y + margin;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts r;
    if (!rcCreateHeightfield(&ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the height field");
    // One flat ground quad over the whole box; the outline and holes are cut out cell by cell below.
    const float verts[] = {cfg.bmin[0], 0, cfg.bmin[2], cfg.bmax[0], 0, cfg.bmin[2],
                           cfg.bmax[0], 0, cfg.bmax[2], cfg.bmin[0], 0, cfg.bmax[2]};
    const int tris[] = {0, 2, 1, 0, 3, 2};
    const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *r.hf, cfg.walkableClimb))
        return fail("rasterising the ground failed");
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf))
        return fail("building the compact height field failed");
    rcCompactHeightfield& chf = *r.chf;
    for (int z = 0; z < chf.height; ++z)
        for (int x = 0; x < chf.width; ++x) {
            // The cell's centre decides. With the outline starting at x = 0 and 0.05 cells, the
            // grid starts at -0.1 and cell 2 is tested at 0.025.
            Vec2 c{chf.bmin[0] + (x + 0.5f) * cs, chf.bmin[2] + (z + 0.5f) * cs};
            bool walk = inside(shape.outline, c) && std::none_of(shape.holes.begin(), shape.holes.end(),
                                                                 [&](auto& h) { return inside(h, c); });
            if (walk) continue;
            const rcCompactCell& cell = chf.cells[x + z * chf.width];
            for (unsigned i = cell.index, end = cell.index + unsigned(cell.count); i < end; ++i)
                chf.areas[i] = RC_NULL_AREA;
        }
    // Must follow the cutting: it shrinks the walkable area from the cleared cells, so outline and
    // holes both get their clearance.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf))
        return fail("keeping agents off the walls failed");
    // Regions grow from the distance field, so it has to be built first, and after the erosion.
    if (!rcBuildDistanceField(&ctx, chf) ||
        !rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("splitting the map into regions failed");
    if (!rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return fail("tracing the map's contours failed");
    if (!rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
        return fail("building polygons failed");
    if (r.pmesh->npolys == 0) return fail("nothing is walkable (is the map smaller than an agent?)");
    if (!rcBuildPolyMeshDetail(&ctx, *r.pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
        return fail("building the detail mesh failed");
    // Recast leaves the flags at zero for the caller to fill; without this the queries would find
    // no polygon.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = kWalkFlag;

    // The vertices are still in cells counted from bmin, so bmin, cs and ch go along, while the
    // agent sizes are turned back into world units.
    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    p.walkableHeight = cfg.walkableHeight * cs;
    p.walkableRadius = cfg.walkableRadius * cs;
    p.walkableClimb = cfg.walkableClimb * cs;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour refused the polygons");

    std::unique_ptr<NavMesh> m(new NavMesh());
    m->mesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the loaded mesh the owner of data, to be freed with it.
    if (!m->mesh_ || dtStatusFailed(m->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        if (!m->mesh_) dtFree(data);
        return fail("Detour could not load the mesh");
    }
    m->query_ = dtAllocNavMeshQuery();
    if (!m->query_ || dtStatusFailed(m->query_->init(m->mesh_, kMaxPolyNodes))) return fail("no path query");
    // The whole diagonal plus one, so a search from any point of the map's box reaches all of it:
    // a 3 by 4 map gives 6.
    m->extent_ = (hi - lo).length() + 1;
    // Keeps the rounded-up radius the mesh was really built with, not the one asked for.
    m->agentRadius_ = cfg.walkableRadius * cs;
    return m;
}

std::optional<NavPoint> NavMesh::nearest(Vec2 p, float maxDistance) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    float r = maxDistance > 0 ? maxDistance : extent_;
    float center[3], half[3] = {r, 1.0f, r}, out[3];
    toDetour(p, center);
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    // Finding nothing is no failure to Detour: it succeeds with a zero reference.
    if (dtStatusFailed(query_->findNearestPoly(center, half, &filter, &ref, out)) || !ref)
        return std::nullopt;
    Vec2 q = fromDetour(out);
    // Detour searches a box, whose corners lie farther off than maxDistance: at 1, a point 0.9
    // away on both axes is 1.27 away and is dropped.
    if (maxDistance > 0 && (q - p).length() > maxDistance) return std::nullopt;
    return NavPoint{ref, q};
}

bool NavMesh::contains(Vec2 p) const {
    auto n = nearest(p, 0.01f);
    // A point over the mesh comes back unmoved, so the small tolerance only absorbs rounding.
    return n && (n->point - p).length() < 1e-3f;
}

std::vector<Vec2> NavMesh::path(Vec2 from, Vec2 to) const {
    auto a = nearest(from), b = nearest(to);
    std::vector<Vec2> out;
    if (!a || !b || !corners(*a, *b, out)) return {};
    out.insert(out.begin(), a->point);
    return out;
}

bool NavMesh::corners(NavPoint from, NavPoint to, std::vector<Vec2>& out) const {
    out.clear();
    float pa[3], pb[3];
    toDetour(from.point, pa);
    toDetour(to.point, pb);
    dtQueryFilter filter;
    dtPolyRef polys[kMaxPath];
    int npolys = 0;
    // An unreachable goal is no failure: Detour gives the polygons towards the nearest it could
    // reach, and the straight path then ends in the last of them.
    if (dtStatusFailed(query_->findPath(from.poly, to.poly, pa, pb, &filter, polys, &npolys, kMaxPath)) ||
        !npolys)
        return false;
    float straight[kMaxPath * 3];
    int n = 0;
    if (dtStatusFailed(
            query_->findStraightPath(pa, pb, polys, npolys, straight, nullptr, nullptr, &n, kMaxPath)))
        return false;
    // Entry 0 is the start. When start and goal coincide Detour merges them, so out can be empty
    // although the result is true.
    for (int i = 1; i < n; ++i)
        out.push_back(fromDetour(&straight[i * 3]));
    return true;
}

// The polygon is convex, so being outside one edge settles it. A reference the mesh doesn't know
// gives false.
bool NavMesh::over(uint64_t ref, Vec2 p) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    // Detour's polygons wind clockwise seen from above, so inside is on the right of every edge.
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++) {
        const float* a = &tile->verts[poly->verts[j] * 3];
        const float* b = &tile->verts[poly->verts[i] * 3];
        // For an edge from (0, 0) to (0, 1), a point at x = 1 gives -1 and is inside, x = -1 gives
        // 1 and is outside, and a point on the edge gives 0 and counts as inside.
        if ((b[0] - a[0]) * (p.y - a[2]) - (b[2] - a[2]) * (p.x - a[0]) > 0) return false;
    }
    return true;
}

// A local walk over neighbouring polygons, not a path search, so from.point must lie in from.poly.
// On failure the agent stays where it was.
NavPoint NavMesh::moveAlong(NavPoint from, Vec2 to) const {
    float pa[3], pb[3], out[3];
    toDetour(from.point, pa);
    toDetour(to, pb);
    dtQueryFilter filter;
    dtPolyRef visited[16];
    int n = 0;
    if (dtStatusFailed(query_->moveAlongSurface(from.poly, pa, pb, &filter, out, visited, &n, 16)) || n == 0)
        return from;
    // The polygons are listed in the order crossed, so the last is the one the move ended in.
    return {visited[n - 1], fromDetour(out)};
}

int NavMesh::polygonCount() const {
    const dtNavMesh& m = *mesh_;
    // build loads everything as a single tile, so tile 0 holds all the polygons.
    const dtMeshTile* tile = m.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

} // namespace engine::nav
