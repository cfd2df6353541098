#pragma once
// What the renderer draws: meshes with materials, two-point lines, blob shadow and light
// projectors, and the directional light. These components only hold state; the window's
// renderer reads them every frame, and headless runs never look at them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

class World;

// Base of everything that draws with a material.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override = default;

    // The material as shared with other renderers (nullptr until one is set).
    [[nodiscard]] Material* sharedMaterial() const { return material_.get(); }
    [[nodiscard]] const MaterialPtr& sharedMaterialPtr() const { return material_; }
    // Shares `material` with whoever else holds it.
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own material: the first call copies the shared one (or makes a default
    // white one), so later changes touch this object only.
    [[nodiscard]] Material* material();
    // Gives this renderer `material` as its own (no copy is made).
    void SetMaterial(MaterialPtr material);
    // True once material() has made or been given a private copy.
    [[nodiscard]] bool hasInstanceMaterial() const { return ownsInstance_; }

    // Hidden renderers keep their state but draw nothing.
    [[nodiscard]] bool isVisibleInScene() const;
    // The world this renderer was made in.
    [[nodiscard]] World* world() const { return world_; }

protected:
    Renderer(const Renderer& other);

private:
    MaterialPtr material_;
    bool ownsInstance_ = false;
    World* world_ = nullptr;
};

enum class PrimitiveType : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane };

// One procedural solid, placed in the renderer's local space. `size` is its full extent along
// each local axis (a capsule or cylinder stands along y; a plane lies flat, y is ignored).
struct MeshPart {
    PrimitiveType type = PrimitiveType::Box;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Vector3 center{};
    Quaternion rotation{};
    // Multiplied into the material's colour, so one material can paint a whole body.
    Color tint = Color::white();
    // 0 is lit by the sun; 1 shines by itself (eyes, lamps).
    float glow = 0.0f;
};

// A mesh made of one or more procedural parts (a box, or a body segment with its details).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer();
    explicit MeshRenderer(PrimitiveType type, Vector3 size = Vector3::one());
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    [[nodiscard]] const std::vector<MeshPart>& parts() const { return parts_; }
    // Replaces the shape with a single part.
    void SetPrimitive(PrimitiveType type, Vector3 size = Vector3::one());
    void SetParts(std::vector<MeshPart> parts);
    void AddPart(const MeshPart& part);
    void ClearParts();
    // Blob shadows and projected lights fall on this surface (ground, walls, props).
    [[nodiscard]] bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }
    // Grows when the parts change, so the drawing code can cache derived data.
    [[nodiscard]] std::uint32_t shapeRevision() const { return shapeRevision_; }
    // Local-space bounds of all parts (centre and half extents).
    [[nodiscard]] Vector3 localBoundsCenter() const { return boundsCenter_; }
    [[nodiscard]] Vector3 localBoundsExtents() const { return boundsExtents_; }

    // Every live mesh renderer, of every world, in no particular order.
    [[nodiscard]] static const std::vector<MeshRenderer*>& All();
    void SetRegistrySlot(std::size_t slot) { slot_ = slot; }

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    void ShapeChanged();

    std::vector<MeshPart> parts_;
    bool receiveShadows_ = true;
    std::uint32_t shapeRevision_ = 1;
    Vector3 boundsCenter_;
    Vector3 boundsExtents_;
    std::size_t slot_ = 0;
};

// A straight line between two points (the laser pointer): world-space points by default.
class LineRenderer final : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other);
    ~LineRenderer() override;
    LineRenderer& operator=(const LineRenderer&) = delete;

    [[nodiscard]] int positionCount() const { return 2; }
    // Point 0 or 1; other indices are ignored (an assert in debug builds).
    void SetPosition(int index, Vector3 position);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    [[nodiscard]] float startWidth() const { return startWidth_; }
    [[nodiscard]] float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    void SetWidth(float width) { startWidth_ = endWidth_ = width; }
    [[nodiscard]] Color startColor() const { return startColor_; }
    [[nodiscard]] Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
    void SetColor(Color c) { startColor_ = endColor_ = c; }
    // When false the points are in the object's local space.
    [[nodiscard]] bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
    // The two ends in world space.
    [[nodiscard]] Vector3 WorldPosition(int index) const;

    [[nodiscard]] static const std::vector<LineRenderer*>& All();
    void SetRegistrySlot(std::size_t slot) { slot_ = slot; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    Vector3 points_[2]{};
    float startWidth_ = 0.05f;
    float endWidth_ = 0.05f;
    Color startColor_ = Color::red();
    Color endColor_ = Color::red();
    bool useWorldSpace_ = true;
    std::size_t slot_ = 0;
};

// How the particles of the particle system on the same object are drawn: camera-facing soft
// quads tinted by the material's colour; an Additive material makes them glow (flares, sparks),
// anything else blends them by alpha (smoke, blood, dust).
class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer();
    ParticleSystemRenderer(const ParticleSystemRenderer& other);
    ~ParticleSystemRenderer() override;
    ParticleSystemRenderer& operator=(const ParticleSystemRenderer&) = delete;

    [[nodiscard]] bool additive() const;

    [[nodiscard]] static const std::vector<ParticleSystemRenderer*>& All();
    void SetRegistrySlot(std::size_t slot) { slot_ = slot; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    std::size_t slot_ = 0;
};

// A blob projected along the object's forward axis onto the surfaces below it: a soft dark
// shadow, or a light splash (the muzzle flash). Switch it with SetEnabled.
class LightProjector final : public Component {
public:
    enum class Mode : std::uint8_t { Shadow, Light };

    LightProjector();
    explicit LightProjector(Mode mode, float size = 0.6f);
    LightProjector(const LightProjector& other);
    ~LightProjector() override;
    LightProjector& operator=(const LightProjector&) = delete;

    [[nodiscard]] Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }
    // Half the width of the projected square, in scene units.
    [[nodiscard]] float orthographicSize() const { return size_; }
    void SetOrthographicSize(float size) { size_ = size; }
    // The slab along forward that receives the projection.
    [[nodiscard]] float nearClipPlane() const { return near_; }
    [[nodiscard]] float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane) { near_ = nearPlane; far_ = farPlane; }
    // Shadow darkness or light colour (alpha is the strength).
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] bool isVisibleInScene() const { return isActiveAndEnabled(); }
    [[nodiscard]] World* world() const { return world_; }

    [[nodiscard]] static const std::vector<LightProjector*>& All();
    void SetRegistrySlot(std::size_t slot) { slot_ = slot; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    Mode mode_ = Mode::Shadow;
    float size_ = 0.6f;
    float near_ = 0.1f;
    float far_ = 10.0f;
    Color color_{0.0f, 0.0f, 0.0f, 0.55f};
    World* world_ = nullptr;
    std::size_t slot_ = 0;
};

// The sun: a directional light shining along the object's forward axis.
class Light final : public Component {
public:
    Light();
    Light(const Light& other);
    ~Light() override;
    Light& operator=(const Light&) = delete;

    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] float intensity() const { return intensity_; }
    void SetIntensity(float value) { intensity_ = value; }
    // The world direction the light travels.
    [[nodiscard]] Vector3 direction() const;
    [[nodiscard]] World* world() const { return world_; }

    // The first enabled light of `world`, or nullptr.
    [[nodiscard]] static const Light* FirstIn(const World* world);
    [[nodiscard]] static const std::vector<Light*>& All();
    void SetRegistrySlot(std::size_t slot) { slot_ = slot; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    Color color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    World* world_ = nullptr;
    std::size_t slot_ = 0;
};

}  // namespace Engine
