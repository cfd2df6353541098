/*
 * Gathers what one frame draws from a world into a FrameData for the renderer. CollectFrame clears
 * the old contents, sets camera, settings and light, then appends solids, lines, decals and
 * particles. The camera must come first, because the culling planes, the pixel scale and the
 * distances in CollectSolids derive from it. Solids are culled and sorted into batches by pass,
 * mesh and outline, while lines and decals are taken whenever their renderers are visible in the
 * scene.
 */
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/graphics/renderers.h"
#include "platform/render/frame_data.h"
#include "platform/render/particle_source.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine::RenderDetail {
namespace {

// Copies in storage order, column after column, without transposing; it relies on the 16 floats
// lying next to each other.
void CopyMatrix(const Matrix4x4& m, float* out) {
    const float* a = &m.m[0][0];
    for (int i = 0; i < 16; ++i) out[i] = a[i];
}

// Inverse transpose of the upper 3x3 up to a positive factor (the cofactor matrix, signed by
// the determinant), which the shader normalises anyway.
void NormalMatrix(const Matrix4x4& m, float* out) {
    const float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    const float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    const float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    // Cofactors, laid out as the columns of the inverse transpose.
    float cof[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                    -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                    b * f - c * e, -(a * f - c * d), a * e - b * d};
    const float det = a * cof[0] + b * cof[3] + c * cof[6];
    const float s = det < 0.0f ? -1.0f : 1.0f;
    // cof[k] is the cofactor of row r, column col (k = r * 3 + col); column-major output.
    out[0] = cof[0] * s; out[1] = cof[1] * s; out[2] = cof[2] * s;
    out[3] = cof[3] * s; out[4] = cof[4] * s; out[5] = cof[5] * s;
    out[6] = cof[6] * s; out[7] = cof[7] * s; out[8] = cof[8] * s;
}

// A point is inside when a*x + b*y + c*z + d is not negative. Once the normal has unit length,
// that sum is the distance to the plane in scene units.
struct Plane {
    float a, b, c, d;
};

// The six planes of the view volume, inward facing, from a column-major view-projection.
void FrustumPlanes(const Matrix4x4& vp, Plane out[6]) {
    // Storage is column first, so the indices are swapped to read by row.
    const auto row = [&](int r, int c) { return vp.m[c][r]; };
    for (int k = 0; k < 3; ++k) {
        for (int sgn = 0; sgn < 2; ++sgn) {
            const float s = sgn == 0 ? 1.0f : -1.0f;
            // A visible point has each clip coordinate between -w and w, so row 3 plus row k and
            // row 3 minus row k give two opposite planes. The results land in pairs: left and
            // right at 0 and 1, bottom and top at 2 and 3, near and far at 4 and 5.
            Plane p{row(3, 0) + s * row(k, 0), row(3, 1) + s * row(k, 1), row(3, 2) + s * row(k, 2), row(3, 3) + s * row(k, 3)};
            const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            // d is divided along with the normal, otherwise SphereVisible could not compare the
            // sum with a radius. A zero normal is left as it is to avoid dividing by zero.
            if (len > 0.0f) {
                p.a /= len;
                p.b /= len;
                p.c /= len;
                p.d /= len;
            }
            out[k * 2 + sgn] = p;
        }
    }
}

bool SphereVisible(const Plane planes[6], Vector3 c, float r) {
    // Rejects a sphere that lies wholly behind one plane: at distance -2, a radius of 1.5 is
    // dropped and 2.5 is kept. A sphere near a corner of the volume may pass although it is
    // outside, which costs a draw but loses nothing visible.
    for (int i = 0; i < 6; ++i) {
        if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r) return false;
    }
    return true;
}

CameraData FromCamera(const Camera& cam) {
    CameraData c;
    c.view = cam.worldToCameraMatrix();
    c.projection = cam.projectionMatrix();
    // The view applies first and the projection second, so the product takes world positions
    // straight to clip space.
    c.viewProjection = c.projection * c.view;
    c.inverseViewProjection = c.viewProjection.inverse();
    const Transform* t = cam.transform();
    c.position = t->position();
    c.forward = t->forward();
    c.right = t->right();
    c.up = t->up();
    c.fieldOfView = cam.fieldOfView();
    c.nearPlane = cam.nearClipPlane();
    c.farPlane = cam.farClipPlane();
    c.fromScene = true;
    return c;
}

// Returns the mesh index and writes the scale that fits this mesh to the part's size. The box and
// the plane have no coarse form, so they ignore the flag.
int MeshFor(const MeshPart& part, bool coarse, Vector3& scale) {
    switch (part.type) {
        case PrimitiveType::Box:
            scale = part.size;
            return kMeshBox;
        case PrimitiveType::Sphere:
            scale = part.size;
            return coarse ? kMeshSphereCoarse : kMeshSphere;
        case PrimitiveType::Cylinder:
            scale = part.size;
            return coarse ? kMeshCylinderCoarse : kMeshCylinder;
        case PrimitiveType::Plane:
            // The plane has no thickness, so size.y is ignored; a height of 0 would otherwise
            // flatten the matrix.
            scale = {part.size.x, 1.0f, part.size.z};
            return kMeshPlane;
        case PrimitiveType::Capsule: {
            // The wider of the two horizontal sizes sets the proportion, and the lower limit keeps
            // a zero width from dividing by zero.
            const float width = Mathf::Max(Mathf::Max(part.size.x, part.size.z), 1e-4f);
            const int bucket = CapsuleBucketFor(part.size.y / width);
            // The capsule mesh already has its bucket's proportion, so the height is divided by
            // it. For a size of {1, 3, 1} the ratio is 3; if the chosen bucket had an aspect of
            // 2.5, the y scale would be 1.2, a mild stretch of the caps instead of a threefold
            // one.
            scale = {part.size.x, part.size.y / CapsuleBucketAspect(bucket), part.size.z};
            // Depends on the capsule meshes being numbered consecutively by bucket, in the same
            // order for the fine and the coarse set.
            return (coarse ? kMeshCapsuleCoarse0 : kMeshCapsule0) + bucket;
        }
    }
    // Reached for a type value outside the cases above, which is drawn as a box.
    scale = part.size;
    return kMeshBox;
}

void SetColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// `pixelScale`: on-screen pixels per scene unit at distance 1.
void CollectSolids(World& world, const Plane planes[6], float pixelScale, FrameData& out) {
    // Built once, on first use, for renderers that have no material of their own.
    static const Material kFallback("Default-Material");
    for (MeshRenderer* r : MeshRenderer::All()) {
        // The list spans worlds, so those of other worlds are passed over before they count in the
        // statistics.
        if (r->world() != &world) continue;
        ++out.stats.renderersSeen;
        if (!r->isVisibleInScene() || r->parts().empty()) continue;
        const Transform* t = r->transform();
        const Matrix4x4 world4 = t->localToWorldMatrix();
        // Cull on a sphere around the renderer's bounds.
        const Vector3 centre = world4.MultiplyPoint3x4(r->localBoundsCenter());
        const Vector3 e = r->localBoundsExtents();
        // The length of each matrix column is the scale along that axis, whatever the rotation.
        const float sx = world4.GetColumn3(0).magnitude();
        const float sy = world4.GetColumn3(1).magnitude();
        const float sz = world4.GetColumn3(2).magnitude();
        // The half diagonal of the scaled bounds, so the sphere encloses them in any orientation.
        // Extents {1, 2, 2} at scale 1 give 3, and with the margin 3.05.
        const float radius = Vector3{e.x * sx, e.y * sy, e.z * sz}.magnitude() + 0.05f;
        if (!SphereVisible(planes, centre, radius)) continue;
        ++out.stats.renderersDrawn;
        // Measured to the near side of the sphere: a centre 10 away with radius 2 gives 8. The
        // near plane as lower limit keeps the division below valid when the camera is inside the
        // sphere.
        const float distance = Mathf::Max((centre - out.camera.position).magnitude() - radius, out.camera.nearPlane);
        // Approximates the radius on screen in pixels. With a pixel scale of 935, a radius of 0.5
        // at distance 20 covers about 23 pixels; below the limit the coarse meshes serve for all
        // parts of this renderer.
        const bool coarse = radius * pixelScale / distance < kCoarseMeshPixels;

        const Material& mat = r->sharedMaterial() != nullptr ? *r->sharedMaterial() : kFallback;
        // Shadow reception picks between the two opaque passes; a transparent or additive shader
        // overrides the choice below.
        SolidPass pass = r->receiveShadows() ? kPassReceivers : kPassOpaque;
        int mode = kShadeToon;
        switch (mat.shader()) {
            case ShaderKind::Toon: mode = kShadeToon; break;
            case ShaderKind::Lit: mode = kShadeLit; break;
            case ShaderKind::Unlit: mode = kShadeUnlit; break;
            case ShaderKind::Transparent: mode = kShadeUnlit; pass = kPassTransparent; break;
            case ShaderKind::Additive: mode = kShadeUnlit; pass = kPassAdditive; break;
        }
        // Blended surfaces get no outline, even when their material sets a width.
        const bool outlined = mat.outlineWidth() > 0.0f && (pass == kPassReceivers || pass == kPassOpaque);
        const Color base = mat.color();
        for (const MeshPart& part : r->parts()) {
            Vector3 scale;
            const int mesh = MeshFor(part, coarse, scale);
            // The part is placed within the renderer first, then the renderer within the world.
            const Matrix4x4 m = world4 * Matrix4x4::TRS(part.center, part.rotation, scale);
            SolidBatch& batch = out.solids[pass][mesh];
            auto& list = outlined ? batch.outlined : batch.plain;
            list.emplace_back();
            // Refers into the list, so the instance must be completely filled before another is
            // added to the same list, which may move it.
            SolidInstance& inst = list.back();
            CopyMatrix(m, inst.model);
            NormalMatrix(m, inst.normal);
            SetColor(inst.color, base * part.tint);
            SetColor(inst.outline, mat.outlineColor());
            inst.params[0] = part.glow;
            inst.params[1] = outlined ? mat.outlineWidth() : 0.0f;
            // Shading mode and pattern travel as floats because they share a vector with the glow
            // and the outline width.
            inst.params[2] = static_cast<float>(mode);
            inst.params[3] = static_cast<float>(mat.pattern());
            const Vector2 off = mat.mainTextureOffset();
            const Vector2 sc = mat.mainTextureScale();
            inst.texture[0] = off.x;
            inst.texture[1] = off.y;
            inst.texture[2] = sc.x;
            inst.texture[3] = sc.y;
            const Color em = mat.emissionColor();
            inst.emission[0] = em.r;
            inst.emission[1] = em.g;
            inst.emission[2] = em.b;
            // The fourth slot carries the pattern's strength instead of the emission colour's
            // alpha, and is 0 without a pattern so that a leftover strength has no effect.
            inst.emission[3] = mat.pattern() == SurfacePattern::None ? 0.0f : mat.patternStrength();
            ++out.stats.instances;
        }
    }
}

void CollectLines(World& world, FrameData& out) {
    for (LineRenderer* l : LineRenderer::All()) {
        if (l->world() != &world || !l->isVisibleInScene()) continue;
        // The first two points make up the segment; further ones would not be drawn.
        const Vector3 a = l->WorldPosition(0);
        const Vector3 b = l->WorldPosition(1);
        LineInstance li{};
        // The fourth component of each end holds the line's width there, so the line can taper.
        li.p0[0] = a.x; li.p0[1] = a.y; li.p0[2] = a.z; li.p0[3] = l->startWidth();
        li.p1[0] = b.x; li.p1[1] = b.y; li.p1[2] = b.z; li.p1[3] = l->endWidth();
        const Material* mat = l->sharedMaterial();
        const Color tint = mat != nullptr ? mat->color() : Color::white();
        SetColor(li.c0, l->startColor() * tint);
        SetColor(li.c1, l->endColor() * tint);
        li.additive = mat != nullptr && mat->shader() == ShaderKind::Additive ? 1.0f : 0.0f;
        out.lines.push_back(li);
        ++out.stats.lines;
    }
}

void CollectDecals(World& world, FrameData& out) {
    for (LightProjector* p : LightProjector::All()) {
        if (p->world() != &world || !p->isVisibleInScene()) continue;
        const Transform* t = p->transform();
        const Vector3 pos = t->position();
        const Quaternion rot = t->rotation();
        const float size = p->orthographicSize();
        const float nearP = p->nearClipPlane();
        // Keeps the volume at least 0.01 deep, so a far plane at or before the near one cannot
        // give a zero or negative depth.
        const float farP = Mathf::Max(p->farClipPlane(), nearP + 0.01f);
        DecalInstance d{};
        // Position and rotation without scale, so its inverse below yields local coordinates in
        // scene units, the same units as the size, near and far values in shape.
        const Matrix4x4 placement = Matrix4x4::TRS(pos, rot, Vector3::one());
        // Stretches the volume between the near and far planes along local z. Near 1, far 5 and
        // size 2 give a centre at z 3 and a scale of 4 on each axis.
        const Matrix4x4 slab = Matrix4x4::TRS({0, 0, (nearP + farP) * 0.5f}, Quaternion::identity(), {size * 2.0f, size * 2.0f, farP - nearP});
        CopyMatrix(placement * slab, d.volume);
        CopyMatrix(placement.inverse(), d.worldToLocal);
        SetColor(d.color, p->color());
        d.shape[0] = size;
        d.shape[1] = nearP;
        d.shape[2] = farP;
        d.shape[3] = p->mode() == LightProjector::Mode::Light ? 1.0f : 0.0f;
        out.decals.push_back(d);
        ++out.stats.decals;
    }
}

}  // namespace

// Empties the lists and resets the counts. Size, camera, settings and light are left alone, as
// CollectFrame assigns them anew for each frame.
void FrameData::Clear() {
    for (auto& pass : solids) {
        for (auto& b : pass) {
            b.outlined.clear();
            b.plain.clear();
        }
    }
    lines.clear();
    decals.clear();
    particles.clear();
    stats = {};
}

// The horizontal term is divided by aspect, so it must not be zero.
CameraData DefaultCamera(float aspect) {
    // The same projection a scene camera would give, from a fixed place.
    CameraData c;
    const Vector3 eye{0.0f, 9.0f, -14.0f};
    const Vector3 target{0.0f, 0.5f, 0.0f};
    const Quaternion rot = Quaternion::LookRotation((target - eye).normalized());
    const Matrix4x4 camToWorld = Matrix4x4::TRS(eye, rot, Vector3::one());
    c.view = camToWorld.inverse();
    // The cotangent of half the vertical field of view: 60 degrees gives about 1.73, and a
    // narrower view gives more and so enlarges the picture.
    const float f = 1.0f / std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 p;
    p.m[0][0] = f / aspect;
    p.m[1][1] = f;
    // Together with the term in m[3][2], maps the near plane to depth -1 and the far plane to 1.
    // With near 1 and far 3 the terms are 2 and -3, so z 1 gives -1, and z 3 gives 3, which
    // divided by w is 1.
    p.m[2][2] = (c.farPlane + c.nearPlane) / (c.farPlane - c.nearPlane);
    // Puts the view-space z into w, which makes distant things smaller and means the camera looks
    // along positive z.
    p.m[2][3] = 1.0f;
    p.m[3][2] = -2.0f * c.farPlane * c.nearPlane / (c.farPlane - c.nearPlane);
    p.m[3][3] = 0.0f;
    c.projection = p;
    c.viewProjection = p * c.view;
    c.inverseViewProjection = c.viewProjection.inverse();
    c.position = eye;
    c.forward = rot * Vector3::forward();
    c.right = rot * Vector3::right();
    c.up = rot * Vector3::up();
    return c;
}

void CollectFrame(World& world, int width, int height, FrameData& out) {
    out.Clear();
    out.width = width;
    out.height = height;
    const Camera* cam = Camera::main();
    out.camera = cam != nullptr ? FromCamera(*cam)
                                : DefaultCamera(static_cast<float>(width) / static_cast<float>(Mathf::Max(height, 1)));
    out.settings = RenderSettings::StateOf(world);
    if (const Light* sun = Light::FirstIn(&world)) {
        out.lightDirection = sun->direction().normalized();
        out.lightColor = sun->color();
        out.lightIntensity = sun->intensity();
    } else {
        // A world without a light gets a fixed warm one from above, so its solids are not left
        // dark.
        out.lightDirection = Vector3{0.35f, -0.8f, 0.45f}.normalized();
        out.lightColor = Color{1.0f, 0.97f, 0.9f, 1.0f};
        out.lightIntensity = 1.0f;
    }
    Plane planes[6];
    FrustumPlanes(out.camera.viewProjection, planes);
    // Half the image height divided by the tangent of half the view angle. A height of 1080 at 60
    // degrees gives about 935 pixels per unit at distance 1.
    const float pixelScale = static_cast<float>(height) / (2.0f * std::tan(out.camera.fieldOfView * Mathf::Deg2Rad * 0.5f));
    CollectSolids(world, planes, pixelScale, out);
    CollectLines(world, out);
    CollectDecals(world, out);
    CollectParticles(world, out);
    // Counted from the finished list, since CollectParticles fills it outside the loops above.
    out.stats.particles = static_cast<int>(out.particles.size());
}

}  // namespace Engine::RenderDetail
