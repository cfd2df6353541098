/*
 * Builds the unit meshes in code, as indexed triangles with a normal at each vertex. Round shapes
 * start as a profile of radius and height points from bottom to top, which AddRevolution sweeps
 * around the y axis; flat ones place their corners directly. Triangles go through AddTriangle,
 * which settles the winding, so callers give a rough outward direction and need not care about
 * clockwise or counter-clockwise. MakeAllMeshes stores the results at their MeshId positions.
 */
#include "platform/render/meshes.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace Engine::RenderDetail {
namespace {

void AddVertex(MeshData& m, Vector3 p, Vector3 n) { m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z}); }

// Adds a triangle and flips it if needed so that it faces along `outward`.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    const Vector3 ab{vb.px - va.px, vb.py - va.py, vb.pz - va.pz};
    const Vector3 ac{vc.px - va.px, vc.py - va.py, vc.pz - va.pz};
    // The cross product is the triangle's own facing. For the first triangle of MakeQuad it is +z
    // while outward is -z, so b and c trade places. A zero-area triangle gives 0 and is kept as
    // passed.
    if (Vector3::Dot(Vector3::Cross(ab, ac), outward) < 0.0f) std::swap(b, c);
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// The corners must run around the quad, in either direction, since a-c is the shared diagonal.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vector3 outward) {
    AddTriangle(m, a, b, c, outward);
    AddTriangle(m, a, c, d, outward);
}

// A ring-and-stack body of revolution around y from a profile of (radius, y, normal) points.
struct ProfilePoint {
    float radius;
    float y;
    float nr;  // normal's radial part
    float ny;  // normal's y part
};

void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // Runs to slices inclusive: the last vertex repeats the first one's position, so each ring
        // holds slices + 1 vertices and the quads below need no wrap-around at the seam.
        for (int s = 0; s <= slices; ++s) {
            const float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(slices);
            const float ca = std::cos(a);
            const float sa = std::sin(a);
            AddVertex(m, {p.radius * ca, p.y, p.radius * sa}, Vector3{p.nr * ca, p.ny, p.nr * sa}.normalized());
        }
    }
    const auto ring = static_cast<std::uint32_t>(slices + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
            // a and b lie on ring i, d and c on ring i + 1. With 14 slices a ring is 15 vertices,
            // so for i = 1 and s = 2 the offsets from base are a 17, b 18, c 33, d 32.
            const std::uint32_t a = base + i * ring + s;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + ring + 1;
            const std::uint32_t d = a + ring;
            // Outward: radial direction at the quad's middle (or up/down at the poles).
            const auto& va = m.vertices[a];
            const auto& vc = m.vertices[c];
            Vector3 mid{(va.nx + vc.nx), (va.ny + vc.ny), (va.nz + vc.nz)};
            if (mid.sqrMagnitude() < 1e-8f) mid = Vector3{va.px + vc.px, va.py + vc.py, va.pz + vc.pz};
            // Degenerate triangles at the poles are skipped.
            const bool aPole = profile[i].radius < 1e-6f;
            // At a lower pole a and b coincide, at an upper one c and d, so one of the quad's two
            // triangles has no area. The threshold absorbs rounding, as sin(pi) is not exactly 0
            // in float.
            const bool dPole = profile[i + 1].radius < 1e-6f;
            if (!aPole) AddTriangle(m, a, b, c, mid);
            if (!dPole) AddTriangle(m, a, c, d, mid);
        }
    }
}

void AddDisc(MeshData& m, float y, float radius, int slices, float ny) {
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    AddVertex(m, {0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= slices; ++s) {
        const float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(slices);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
    }
    for (int s = 0; s < slices; ++s) {
        AddTriangle(m, center, center + 1 + static_cast<std::uint32_t>(s), center + 2 + static_cast<std::uint32_t>(s), {0, ny, 0});
    }
}

}  // namespace

MeshData MakeBox() {
    MeshData m;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3 n : normals) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 v = Vector3::Cross(n, u);
        // Corners are not shared between faces, since each face needs its own flat normal: 24
        // vertices and 36 indices in all.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const Vector3 c = n * 0.5f;
        AddVertex(m, c - u * 0.5f - v * 0.5f, n);
        AddVertex(m, c + u * 0.5f - v * 0.5f, n);
        AddVertex(m, c + u * 0.5f + v * 0.5f, n);
        AddVertex(m, c - u * 0.5f + v * 0.5f, n);
        AddQuad(m, base, base + 1, base + 2, base + 3, n);
    }
    return m;
}

MeshData MakeSphere(int slices, int stacks) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks);  // 0 at the bottom
        const float y = -std::cos(phi);
        const float r = std::sin(phi);
        // On a unit sphere the position is also the normal, so only the position is halved.
        profile.push_back({r * 0.5f, y * 0.5f, r, y});
    }
    AddRevolution(m, profile, slices);
    return m;
}

MeshData MakeCylinder(int slices) {
    MeshData m;
    AddRevolution(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, slices);
    // The discs bring their own rim vertices, as the wall's have radial normals; sharing them
    // would shade the sharp edge as if it were rounded.
    AddDisc(m, 0.5f, 0.5f, slices, 1.0f);
    AddDisc(m, -0.5f, 0.5f, slices, -1.0f);
    return m;
}

MeshData MakePlane() {
    MeshData m;
    AddVertex(m, {-0.5f, 0, -0.5f}, {0, 1, 0});
    AddVertex(m, {0.5f, 0, -0.5f}, {0, 1, 0});
    AddVertex(m, {0.5f, 0, 0.5f}, {0, 1, 0});
    AddVertex(m, {-0.5f, 0, 0.5f}, {0, 1, 0});
    AddQuad(m, 0, 1, 2, 3, {0, 1, 0});
    return m;
}

MeshData MakeCapsule(float aspect, int slices, int capStacks) {
    MeshData m;
    // Aspect 2 gives half = 0.5, so the caps are centred at y = -0.5 and 0.5 and the total height
    // is 2. An aspect below 1 counts as 1, which leaves a sphere.
    const float half = Mathf::Max(aspect, 1.0f) * 0.5f - 0.5f;  // half length of the straight part
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capStacks; ++i) {  // bottom cap, pole first
        const float phi = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capStacks);
        const float r = std::sin(phi);
        const float y = -std::cos(phi);
        profile.push_back({r * 0.5f, -half + y * 0.5f, r, y});
    }
    for (int i = 0; i <= capStacks; ++i) {  // top cap, equator first
        const float phi = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capStacks);
        const float r = std::cos(phi);
        const float y = std::sin(phi);
        profile.push_back({r * 0.5f, half + y * 0.5f, r, y});
    }
    // The two equator rings are neighbours in the profile, so the strip between them becomes the
    // straight wall.
    AddRevolution(m, profile, slices);
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    AddVertex(m, {-0.5f, -0.5f, 0}, {0, 0, -1});
    AddVertex(m, {0.5f, -0.5f, 0}, {0, 0, -1});
    AddVertex(m, {0.5f, 0.5f, 0}, {0, 0, -1});
    AddVertex(m, {-0.5f, 0.5f, 0}, {0, 0, -1});
    AddQuad(m, 0, 1, 2, 3, {0, 0, -1});
    return m;
}

float CapsuleBucketAspect(int bucket) { return 1.0f + 0.25f * static_cast<float>(bucket); }

int CapsuleBucketFor(float aspect) {
    // Aspect 2.1 gives 4.4, rounded to bucket 4, whose aspect is 2.0. Anything above the last
    // bucket's 5.0 takes bucket 16, and anything below 1 takes bucket 0.
    const int b = Mathf::RoundToInt((aspect - 1.0f) / 0.25f);
    return Mathf::Clamp(b, 0, kCapsuleBuckets - 1);
}

std::vector<MeshData> MakeAllMeshes() {
    std::vector<MeshData> all(kMeshCount);
    all[kMeshBox] = MakeBox();
    all[kMeshSphere] = MakeSphere(14, 10);
    all[kMeshCylinder] = MakeCylinder(14);
    all[kMeshPlane] = MakePlane();
    all[kMeshQuad] = MakeQuad();
    for (int b = 0; b < kCapsuleBuckets; ++b) all[kMeshCapsule0 + b] = MakeCapsule(CapsuleBucketAspect(b), 12, 3);
    all[kMeshSphereCoarse] = MakeSphere(8, 6);
    all[kMeshCylinderCoarse] = MakeCylinder(8);
    // Coarse bucket b has the same aspect as fine bucket b, so one bucket index serves both
    // ranges.
    for (int b = 0; b < kCapsuleBuckets; ++b) all[kMeshCapsuleCoarse0 + b] = MakeCapsule(CapsuleBucketAspect(b), 8, 2);
    return all;
}

}  // namespace Engine::RenderDetail
