#pragma once
// One frame's worth of drawing, gathered from the scene on the CPU (no GL here), so gathering
// can be measured and tested on its own. Buffers keep their capacity between frames.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/render_settings.h"
#include "platform/math/color.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"
#include "platform/render/meshes.h"

namespace Engine {
class World;
}

namespace Engine::RenderDetail {

// Per-instance attributes of a solid, as the shaders read them.
struct SolidInstance {
    float model[16];
    float normal[9];      // inverse transpose of the model's 3x3, columns
    float color[4];       // material colour x part tint
    float outline[4];     // outline colour
    float params[4];      // glow, outline width, shading mode, pattern kind
    float texture[4];     // offset xy, scale xy
    float emission[4];    // rgb, pattern strength
};
static_assert(sizeof(SolidInstance) == 45 * sizeof(float));

enum ShadingMode : int { kShadeToon = 0, kShadeLit = 1, kShadeUnlit = 2 };

enum SolidPass : int {
    kPassReceivers = 0,  // opaque surfaces that catch projectors (drawn first)
    kPassOpaque,         // every other opaque solid
    kPassTransparent,    // alpha blended
    kPassAdditive,       // added to what is behind
    kPassCount
};

struct SolidBatch {
    std::vector<SolidInstance> outlined;  // drawn again as an outline hull
    std::vector<SolidInstance> plain;
    [[nodiscard]] std::size_t size() const { return outlined.size() + plain.size(); }
};

struct LineInstance {
    float p0[4];  // xyz, width
    float p1[4];
    float c0[4];
    float c1[4];
    float additive;
};

struct DecalInstance {
    float volume[16];        // unit cube -> the projector's slab in the world
    float worldToLocal[16];  // world -> projector space (x, y across, z along)
    float color[4];          // premultiplied by strength in the shader
    float shape[4];          // half size, near, far, mode (0 shadow, 1 light)
};

struct ParticleInstance {
    float position[4];  // xyz, size
    float color[4];
    float rotation;     // radians
    float additive;     // 0 alpha blended, 1 added
};

struct CameraData {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Matrix4x4 inverseViewProjection;
    Vector3 position;
    Vector3 forward;
    Vector3 right;
    Vector3 up;
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool fromScene = false;  // false: no camera in the scene, a default view was used
};

struct FrameStatsOut {
    int renderersSeen = 0;
    int renderersDrawn = 0;
    int instances = 0;
    int lines = 0;
    int decals = 0;
    int particles = 0;
};

struct FrameData {
    std::array<std::array<SolidBatch, kMeshCount>, kPassCount> solids;
    std::vector<LineInstance> lines;
    std::vector<DecalInstance> decals;
    std::vector<ParticleInstance> particles;
    CameraData camera;
    Vector3 lightDirection{0.35f, -0.8f, 0.45f};
    Color lightColor = Color::white();
    float lightIntensity = 1.0f;
    RenderSettingsState settings;
    FrameStatsOut stats;
    int width = 1280;
    int height = 720;

    void Clear();
};

// Fills `out` from `world` as seen by its main camera at a `width` x `height` target.
void CollectFrame(World& world, int width, int height, FrameData& out);

// The view used when a scene has no camera: from behind and above the origin, looking at it.
[[nodiscard]] CameraData DefaultCamera(float aspect);

}  // namespace Engine::RenderDetail
