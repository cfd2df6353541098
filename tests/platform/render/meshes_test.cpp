// The procedural meshes every solid is drawn from: outward winding (back faces are culled, so a
// flipped triangle is a hole) and capsule buckets.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/meshes.h"

namespace {
using namespace Engine::RenderDetail;

struct MeshCase {
    const char* name;
    MeshData (*make)();
    bool closed;
};

MeshData Sphere() { return MakeSphere(12, 8); }
MeshData Cylinder() { return MakeCylinder(12); }
MeshData Capsule() { return MakeCapsule(2.5f, 12, 4); }

TEST(Meshes, EveryTriangleFacesOutOfItsSolidAndNormalsAgree) {
    const MeshCase cases[] = {{"box", MakeBox, true}, {"sphere", Sphere, true}, {"cylinder", Cylinder, true},
                              {"capsule", Capsule, true}, {"plane", MakePlane, false}};
    for (const MeshCase& c : cases) {
        const MeshData m = c.make();
        ASSERT_FALSE(m.indices.empty()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        int wrong = 0;
        int badNormals = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            const float abx = b.px - a.px, aby = b.py - a.py, abz = b.pz - a.pz;
            const float acx = d.px - a.px, acy = d.py - a.py, acz = d.pz - a.pz;
            const float nx = aby * acz - abz * acy, ny = abz * acx - abx * acz, nz = abx * acy - aby * acx;
            // The solids are convex and centred: outward means away from the origin (up for the plane).
            const float cx = (a.px + b.px + d.px) / 3, cy = (a.py + b.py + d.py) / 3, cz = (a.pz + b.pz + d.pz) / 3;
            const float out = c.closed ? nx * cx + ny * cy + nz * cz : ny;
            if (out <= 0.0f) ++wrong;
            // The vertex normals point the same way as the face.
            if (nx * a.nx + ny * a.ny + nz * a.nz <= 0.0f) ++badNormals;
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(badNormals, 0) << c.name;
    }
}

TEST(Meshes, UnitSizesMatchTheirDescription) {
    const auto extent = [](const MeshData& m, float& w, float& h) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const MeshVertex& v : m.vertices) {
            minX = std::fmin(minX, v.px);
            maxX = std::fmax(maxX, v.px);
            minY = std::fmin(minY, v.py);
            maxY = std::fmax(maxY, v.py);
        }
        w = maxX - minX;
        h = maxY - minY;
    };
    float w = 0, h = 0;
    extent(MakeBox(), w, h);
    EXPECT_NEAR(w, 1.0f, 1e-5f);
    EXPECT_NEAR(h, 1.0f, 1e-5f);
    extent(MakeCapsule(2.0f, 12, 4), w, h);
    EXPECT_NEAR(w, 1.0f, 1e-3f);
    EXPECT_NEAR(h, 2.0f, 1e-3f);
    extent(MakeCapsule(0.5f, 12, 4), w, h);  // never shorter than a sphere
    EXPECT_NEAR(h, 1.0f, 1e-3f);
}

TEST(Meshes, CapsuleBucketsRoundTripAndClamp) {
    for (int b = 0; b < kCapsuleBuckets; ++b) EXPECT_EQ(CapsuleBucketFor(CapsuleBucketAspect(b)), b);
    EXPECT_EQ(CapsuleBucketFor(0.2f), 0);
    EXPECT_EQ(CapsuleBucketFor(100.0f), kCapsuleBuckets - 1);
    EXPECT_EQ(CapsuleBucketFor(1.6f), 2);  // 1.5 is nearer than 1.75
    EXPECT_EQ(MakeAllMeshes().size(), static_cast<std::size_t>(kMeshCount));
}

}  // namespace
