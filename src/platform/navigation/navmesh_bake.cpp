// Baking: the scene's static colliders become triangles, Recast turns them into a walkable mesh.
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log/log.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace Engine::detail {

namespace {

// Adds the six faces of a box given its eight corners (bit 0: +x, bit 1: +y, bit 2: +z),
// wound so that each face's normal points out of the box.
void AddBox(const std::array<Vector3, 8>& corner, bool walkable, BakeInput& out) {
    // Indices are offset by the vertices already stored, so all boxes share one vertex list. After
    // two boxes the list holds 48 floats, base is 16 and this box uses vertices 16 to 23.
    const int base = static_cast<int>(out.vertices.size() / 3);
    for (const Vector3& v : corner) {
        out.vertices.push_back(v.x);
        out.vertices.push_back(v.y);
        out.vertices.push_back(v.z);
    }
    Vector3 centre;
    for (const Vector3& v : corner) centre += v;
    centre /= 8.0f;
    // Each face: four corners in order around it.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        std::array<int, 4> q{f[0], f[1], f[2], f[3]};
        const Vector3 a = corner[static_cast<std::size_t>(q[0])];
        const Vector3 b = corner[static_cast<std::size_t>(q[1])];
        const Vector3 c = corner[static_cast<std::size_t>(q[2])];
        // a and c are opposite corners, so their midpoint is the middle of the face, and the
        // direction to it from the box centre points outward. Swapping q[1] and q[3] turns the
        // winding round but keeps the diagonal that the two triangles share. As the real corners
        // are tested, a box mirrored by a negative scale comes out right as well.
        const Vector3 faceCentre = (a + c) * 0.5f;
        // Recast takes cross(b - a, c - a) as the face normal.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), faceCentre - centre) < 0.0f) std::swap(q[1], q[3]);
        for (const auto& tri : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            for (int i : tri) out.triangles.push_back(base + i);
            // One flag goes in per triangle, which is why BakeNavMesh can take the size of this
            // list as its triangle count.
            out.walkableCandidate.push_back(walkable ? 1 : 0);
        }
    }
}

// The convex hull of the corners seen from above, counter-clockwise (monotone chain).
void AddVolume(const std::array<Vector3, 8>& corner, BakeInput& out) {
    std::array<Vector3, 8> p = corner;
    // The chain needs its points ordered by x, with z settling ties; y plays no part in the
    // footprint.
    std::sort(p.begin(), p.end(), [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // Twice the signed area of the triangle o, a, b on the ground plane: positive for a left turn,
    // zero for points in line or repeated. An upright box repeats each footprint corner, and the
    // zero case removes the copies.
    const auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::array<Vector3, 16> hull{};
    std::size_t k = 0;
    // Drops the last hull point while it does not make a left turn toward `next`.
    const auto push = [&](Vector3 next, std::size_t floor) {
        while (k >= floor && cross(hull[k - 2], hull[k - 1], next) <= 0.0f) --k;
        hull[k++] = next;
    };
    // The first pass runs from the smallest x to the largest. The floor of 2 makes sure there are
    // two hull points to test before one is dropped.
    for (std::size_t i = 0; i < 8; ++i) push(p[i], 2);
    // The way back may not remove points of the finished first chain, so its floor lies one above
    // the current count. p[7] already ends that chain, hence the start at p[6]. For an upright
    // unit box k is 3 after the first pass and 5 after the second, which leaves four corners.
    const std::size_t lower = k + 1;
    for (std::size_t i = 7; i-- > 0;) push(p[i], lower);
    --k;  // the last point repeats the first
    // A box that is flat when seen from above has no footprint area and adds no volume, though its
    // triangles are still baked.
    if (k < 3) return;
    BakeInput::Volume v;
    v.minY = corner[0].y;
    v.maxY = corner[0].y;
    for (const Vector3& c : corner) {
        v.minY = std::min(v.minY, c.y);
        v.maxY = std::max(v.maxY, c.y);
    }
    // Recast reads the footprint as x, y, z triples but takes the height range separately, so y is
    // only a filler.
    for (std::size_t i = 0; i < k; ++i) v.footprint.insert(v.footprint.end(), {hull[i].x, v.minY, hull[i].z});
    out.obstacles.push_back(std::move(v));
}

void AddCollider(const Collider& col, bool walkable, BakeInput& out) {
    std::array<Vector3, 8> corner;
    const detail::ShapeDesc desc = col.Desc();
    if (desc.kind == detail::ShapeDesc::Kind::Box) {
        const Transform* t = col.transform();
        const Vector3 scale = t->lossyScale();
        const Vector3 half = desc.size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // The bit order must match the face table in AddBox: corner 5, binary 101, is +x, -y,
            // +z.
            const Vector3 local{(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y, (i & 4) != 0 ? half.z : -half.z};
            // Scaling comes before rotation, so an uneven scale stretches the box along its own
            // axes and does not skew it. With centre 1, half size 0.5 and scale 2 the corners lie
            // at 1 and 3 along that axis.
            corner[static_cast<std::size_t>(i)] = t->position() + t->rotation() * Vector3::Scale(desc.center + local, scale);
        }
    } else {
        // Round shapes bake as their bounding box: close enough for props and ground pieces.
        const Bounds b = col.bounds();
        const Vector3 lo = b.min(), hi = b.max();
        for (int i = 0; i < 8; ++i) {
            corner[static_cast<std::size_t>(i)] = {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z};
        }
    }
    AddBox(corner, walkable, out);
    // An obstacle goes in twice: its triangles fill space in the heightfield, and its volume later
    // clears the walkable area it covers.
    if (!walkable) AddVolume(corner, out);
}

// Owns Recast's intermediate results, so each early return in BakeNavMesh frees whatever was built
// up to then. Steps not reached leave null, which the free functions accept.
struct RecastWork {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastWork() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

void GatherBakeInput(const World& world, BakeInput& out) {
    out.vertices.clear();
    out.triangles.clear();
    out.walkableCandidate.clear();
    out.obstacles.clear();
    std::vector<const Collider*> ground, obstacles;
    for (const auto& o : world.objects()) {
        if (o->IsDestroying() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            const auto* col = dynamic_cast<const Collider*>(c.get());
            if (col == nullptr || col->IsDestroying() || !col->enabled() || col->isTrigger()) continue;
            if (col->attachedRigidbody() != nullptr) continue;  // things that move are not ground
            // A collider without a NavMeshSource counts as ground; only a source with Walkable
            // turned off makes it an obstacle.
            const NavMeshSource* source = o->GetComponentInParent<NavMeshSource>();
            if (source != nullptr && !source->Walkable) obstacles.push_back(col);
            else ground.push_back(col);
        }
    }
    // Ground must go in before obstacles. BakeNavMesh marks only the leading run of walkable
    // candidates, so an obstacle in between would leave the ground after it unwalkable.
    for (const Collider* c : ground) AddCollider(*c, true, out);
    for (const Collider* c : obstacles) AddCollider(*c, false, out);
}

namespace {

// Compares raw bytes, so 0.0 and -0.0 count as different, which costs no more than a new bake. The
// empty test keeps a null data pointer away from memcmp.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Order counts: the same colliders gathered in another order are a different input and are baked
// again.
bool SameInput(const BakeInput& a, const BakeInput& b) {
    if (!SameBytes(a.vertices, b.vertices) || !SameBytes(a.triangles, b.triangles) ||
        !SameBytes(a.walkableCandidate, b.walkableCandidate) || a.obstacles.size() != b.obstacles.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.obstacles.size(); ++i) {
        const BakeInput::Volume& va = a.obstacles[i];
        const BakeInput::Volume& vb = b.obstacles[i];
        if (!SameBytes(va.footprint, vb.footprint) || !SameFloat(va.minY, vb.minY) || !SameFloat(va.maxY, vb.maxY)) return false;
    }
    return true;
}

// Covers the settings that BakeNavMesh reads. A new setting that shapes the mesh must be added
// here as well, or a change to it would still return the old mesh.
bool SameBakeSettings(const NavigationSettings& a, const NavigationSettings& b) {
    return SameFloat(a.agentRadius, b.agentRadius) && SameFloat(a.agentHeight, b.agentHeight) &&
           SameFloat(a.agentMaxClimb, b.agentMaxClimb) && SameFloat(a.agentMaxSlope, b.agentMaxSlope) &&
           SameFloat(a.cellSize, b.cellSize) && SameFloat(a.cellHeight, b.cellHeight);
}

// The last successful bake. Every stage of a map loads the same ground and props, and the bake
// is the slowest part of a stage's start: the same input gives the same mesh, so it is copied.
struct LastBake {
    // True only while the input, settings, bytes and polygon count below belong to the same bake.
    bool valid = false;
    BakeInput input;
    NavigationSettings settings;
    std::vector<unsigned char> data;
    int polygons = 0;
};

// There is one entry for the whole process and no lock, so calls to BakeNavMesh must not overlap.
LastBake& TheLastBake() {
    static LastBake last;
    return last;
}

NavMeshPtr MeshFromData(const unsigned char* bytes, int size) {
    // The buffer has to come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it
    // with Detour's own allocator. The cached bytes stay untouched for the next copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (data == nullptr) return nullptr;
    std::memcpy(data, bytes, static_cast<std::size_t>(size));
    NavMeshPtr mesh(dtAllocNavMesh());
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // A failed init has not taken the buffer over, so it is freed here; after a successful one
        // the mesh owns it.
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

// Returns a copy of the last mesh when input and settings match. Otherwise triangles are
// rasterised into solid spans, turned into open space, cut into regions, outlined and split into
// polygons, and packed as Detour data. Empty input, a failed step or a result without polygons
// gives null and a polygonCount of 0.
NavMeshPtr BakeNavMesh(const BakeInput& input, const NavigationSettings& s, int& polygonCount) {
    polygonCount = 0;
    LastBake& last = TheLastBake();
    if (last.valid && SameBakeSettings(last.settings, s) && SameInput(last.input, input)) {
        NavMeshPtr mesh = MeshFromData(last.data.data(), static_cast<int>(last.data.size()));
        if (mesh != nullptr) polygonCount = last.polygons;
        return mesh;
    }
    const int nv = static_cast<int>(input.vertices.size() / 3);
    const int nt = static_cast<int>(input.walkableCandidate.size());
    if (nt == 0) return nullptr;

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    rcCalcBounds(input.vertices.data(), nv, cfg.bmin, cfg.bmax);
    // Leave room for the agents' height above the highest ground.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Very large stages coarsen the grid rather than take seconds to load.
    constexpr int kMaxGrid = 2048;
    // Settles the cell size before the values below are derived from it. A stage 1000 units wide
    // at cell size 0.3 needs 3333 cells, at 0.45 it needs 2222, and at 0.675 it fits with 1481.
    while (cfg.width > kMaxGrid || cfg.height > kMaxGrid) {
        cfg.cs *= 1.5f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding to whole cells errs on the strict side: height and radius go up, climb goes down.
    // With a cell height of 0.3, an agent height of 2.0 becomes 7 cells and a climb of 0.4 becomes
    // 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.0f;
    // Both areas count cells, so their real size follows the cell size: 64 cells of 0.3 cover 5.76
    // square units. Smaller isolated patches are dropped, and regions below 400 cells are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most vertices Detour accepts per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    rcContext ctx(false);
    RecastWork w;
    w.solid = rcAllocHeightfield();
    if (w.solid == nullptr || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return nullptr;
    }
    // Triangles start as unwalkable. Those of obstacles stay so but are still rasterised, so they
    // block the space they fill.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    // Only ground candidates may be marked walkable, and only where flat enough.
    int groundCount = 0;
    while (groundCount < nt && input.walkableCandidate[static_cast<std::size_t>(groundCount)] != 0) ++groundCount;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), nv, input.triangles.data(), groundCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, input.vertices.data(), nv, input.triangles.data(), areas.data(), nt, *w.solid,
                              cfg.walkableClimb)) {
        return nullptr;
    }
    // Both filters work on the solid spans and so must run before the compact heightfield is
    // built. The first removes ledges with a drop beyond the climb, the second spots without
    // enough headroom.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    w.compact = rcAllocCompactHeightfield();
    if (w.compact == nullptr || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact)) {
        return nullptr;
    }
    // Obstacles are carved out before the erosion, so the agents' margin goes round them too.
    for (const BakeInput::Volume& v : input.obstacles) {
        // The cleared range reaches one climb below the obstacle and two cells above it, so its
        // own top is covered despite rounding to cells. For an obstacle from 0 to 1 with climb 0.4
        // and cell height 0.2 it runs from -0.4 to 1.4.
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.minY - s.agentMaxClimb,
                             v.maxY + 2.0f * cfg.ch, RC_NULL_AREA, *w.compact);
    }
    // Shrinking the area by the agent's radius lets later steps treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact)) return nullptr;
    // rcBuildRegions grows its regions from this distance field, so the field must be built first,
    // and after the erosion that changes the area.
    if (!rcBuildDistanceField(&ctx, *w.compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *w.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    w.contours = rcAllocContourSet();
    if (w.contours == nullptr ||
        !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours)) {
        return nullptr;
    }
    w.poly = rcAllocPolyMesh();
    if (w.poly == nullptr || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.poly)) return nullptr;
    if (w.poly->npolys == 0) return nullptr;
    w.detail = rcAllocPolyMeshDetail();
    if (w.detail == nullptr ||
        !rcBuildPolyMeshDetail(&ctx, *w.poly, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail)) {
        return nullptr;
    }
    for (int i = 0; i < w.poly->npolys; ++i) {
        // Detour's query filter lets a polygon through only if it shares a flag with the filter,
        // so polygons left at 0 cannot be walked.
        w.poly->flags[i] = w.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // Recast reports the walkable surface one cell height above the span it stands on; feet
    // belong on the ground itself.
    for (int i = 0; i < w.detail->nverts; ++i) w.detail->verts[i * 3 + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = w.poly->verts;
    params.vertCount = w.poly->nverts;
    params.polys = w.poly->polys;
    params.polyAreas = w.poly->areas;
    params.polyFlags = w.poly->flags;
    params.polyCount = w.poly->npolys;
    params.nvp = w.poly->nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // Detour wants these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, w.poly->bmin);
    rcVcopy(params.bmax, w.poly->bmax);
    // Polygon vertices are stored in cells counted from bmin, so lowering bmin moves them by the
    // same cell height as the detail vertices above. Both must shift together or the two surfaces
    // would come apart.
    params.bmin[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Debug::LogError("Navigation mesh data could not be made (too many vertices?)");
        return nullptr;
    }
    // The entry is invalid from before its bytes change until all its parts are in place. If init
    // fails below, it stays invalid and the next call bakes afresh.
    last.valid = false;
    // The bytes are copied before init, because the mesh takes over the buffer and writes its
    // links into it.
    last.data.assign(data, data + size);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    polygonCount = w.poly->npolys;
    last.input = input;
    last.settings = s;
    last.polygons = polygonCount;
    last.valid = true;
    return mesh;
}

}  // namespace Engine::detail
