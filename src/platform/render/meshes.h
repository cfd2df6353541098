#pragma once
// Unit procedural meshes the scene renderer draws every solid from. Triangles wind so that
// (b - a) x (c - a) points out of the solid.
#include <cstdint>
#include <vector>

#include "platform/graphics/renderers.h"

namespace Engine::RenderDetail {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Box of side 1, sphere of diameter 1, cylinder of diameter 1 and height 1, plane of side 1 (+y up),
// capsule of diameter 1 and total height `aspect` (>= 1), camera-facing quad of side 1 (in xy).
[[nodiscard]] MeshData MakeBox();
[[nodiscard]] MeshData MakeSphere(int slices, int stacks);
[[nodiscard]] MeshData MakeCylinder(int slices);
[[nodiscard]] MeshData MakePlane();
[[nodiscard]] MeshData MakeCapsule(float aspect, int slices, int capStacks);
[[nodiscard]] MeshData MakeQuad();

// Capsules come in a few fixed height-to-width ratios; a part takes the nearest and is
// stretched the small remainder.
inline constexpr int kCapsuleBuckets = 17;
[[nodiscard]] float CapsuleBucketAspect(int bucket);
[[nodiscard]] int CapsuleBucketFor(float aspect);

// The meshes the renderer keeps, in one list: Box, Sphere, Cylinder, Plane, Quad, the capsule
// buckets, then coarse copies of the round ones for bodies far enough to be only a few pixels
// wide (a software renderer spends most of a crowded frame shading vertices).
enum MeshId : int {
    kMeshBox = 0,
    kMeshSphere,
    kMeshCylinder,
    kMeshPlane,
    kMeshQuad,
    kMeshCapsule0,
    kMeshSphereCoarse = kMeshCapsule0 + kCapsuleBuckets,
    kMeshCylinderCoarse,
    kMeshCapsuleCoarse0,
    kMeshCount = kMeshCapsuleCoarse0 + kCapsuleBuckets
};
// Below this many pixels of on-screen radius a renderer's round parts use the coarse meshes.
inline constexpr float kCoarseMeshPixels = 40.0f;
[[nodiscard]] std::vector<MeshData> MakeAllMeshes();

}  // namespace Engine::RenderDetail
