/*
 * Holds the state of the drawable components and keeps one registry list per concrete type for
 * drawing code to read. Constructors, copies included, add the object to its type's registry and
 * store the returned slot, which the destructor hands back. Each component also records the world
 * that is current while it is built, because the lists span worlds and readers have to filter by
 * it. Every mesh edit ends in one step that renews the bounds and the shape revision. Materials
 * stay shared until a renderer asks for its own.
 */
#include "platform/graphics/renderers.h"

#include <cassert>
#include <cmath>

#include "platform/graphics/registry.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine {

// ---------------------------------------------------------------- Renderer

Renderer::Renderer() : world_(World::CurrentOrNull()) {}

// A copy shares the source's material, even one the source owned, so the copy's first material()
// call makes a private one. The world is the one current during copying, not the source's.
Renderer::Renderer(const Renderer& other)
    : Component(other), material_(other.material_), ownsInstance_(false), world_(World::CurrentOrNull()) {}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsInstance_ = false;
}

// The flag makes the copy happen once: later calls return the same object until SetSharedMaterial
// clears it.
Material* Renderer::material() {
    if (!ownsInstance_) {
        material_ = material_ != nullptr ? Material::Copy(*material_) : Material::Create("Default-Material");
        ownsInstance_ = true;
    }
    return material_.get();
}

void Renderer::SetMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // Null must not count as owned, or material() would skip creating the default and return null.
    ownsInstance_ = material_ != nullptr;
}

bool Renderer::isVisibleInScene() const { return isActiveAndEnabled(); }

// ---------------------------------------------------------------- MeshRenderer

namespace {
using MeshRegistry = DrawableRegistry<MeshRenderer>;
using LineRegistry = DrawableRegistry<LineRenderer>;
using ProjectorRegistry = DrawableRegistry<LightProjector>;
using LightRegistry = DrawableRegistry<Light>;

// Half extents of a part's box after its own rotation.
Vector3 RotatedExtents(const MeshPart& p) {
    // Each half axis is rotated on its own and the absolute components are summed, which gives the
    // tightest axis-aligned box around the turned one. Size (2, 4, 1) turned 90 degrees about z
    // has half axes (0, 1, 0), (-2, 0, 0) and (0, 0, 0.5), so the extents are (2, 1, 0.5).
    Vector3 half = p.size * 0.5f;
    if (p.type == PrimitiveType::Plane) half.y = 0.0f;
    const Vector3 ax = p.rotation * Vector3{half.x, 0, 0};
    const Vector3 ay = p.rotation * Vector3{0, half.y, 0};
    const Vector3 az = p.rotation * Vector3{0, 0, half.z};
    return {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
}
}  // namespace

MeshRenderer::MeshRenderer() : MeshRenderer(PrimitiveType::Box, Vector3::one()) {}

MeshRenderer::MeshRenderer(PrimitiveType type, Vector3 size) {
    parts_.push_back(MeshPart{type, size, {}, {}, Color::white(), 0.0f});
    ShapeChanged();
    slot_ = MeshRegistry::Add(this);
}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Renderer(other),
      parts_(other.parts_),
      receiveShadows_(other.receiveShadows_),
      shapeRevision_(other.shapeRevision_),
      boundsCenter_(other.boundsCenter_),
      boundsExtents_(other.boundsExtents_) {
    // The slot is this object's own; with the source's slot, the destructor would remove the wrong
    // entry.
    slot_ = MeshRegistry::Add(this);
}

MeshRenderer::~MeshRenderer() { MeshRegistry::Remove(slot_); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return MeshRegistry::Members(); }

void MeshRenderer::SetPrimitive(PrimitiveType type, Vector3 size) {
    parts_.clear();
    parts_.push_back(MeshPart{type, size, {}, {}, Color::white(), 0.0f});
    ShapeChanged();
}

void MeshRenderer::SetParts(std::vector<MeshPart> parts) {
    parts_ = std::move(parts);
    ShapeChanged();
}

void MeshRenderer::AddPart(const MeshPart& part) {
    parts_.push_back(part);
    ShapeChanged();
}

void MeshRenderer::ClearParts() {
    parts_.clear();
    ShapeChanged();
}

void MeshRenderer::ShapeChanged() {
    // Counted before the early return, so that emptying the mesh also invalidates cached data.
    ++shapeRevision_;
    // Without this exit the start values below would survive and give extents of -1e30.
    if (parts_.empty()) {
        boundsCenter_ = {};
        boundsExtents_ = {};
        return;
    }
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    // Unrotated unit boxes at x = 0 and x = 2 give lo.x = -0.5 and hi.x = 2.5, so the centre is 1
    // and the half extent 1.5.
    for (const MeshPart& p : parts_) {
        const Vector3 e = RotatedExtents(p);
        lo = Vector3::Min(lo, p.center - e);
        hi = Vector3::Max(hi, p.center + e);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsExtents_ = (hi - lo) * 0.5f;
}

// ---------------------------------------------------------------- LineRenderer

LineRenderer::LineRenderer() { slot_ = LineRegistry::Add(this); }

LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      startColor_(other.startColor_),
      endColor_(other.endColor_),
      useWorldSpace_(other.useWorldSpace_) {
    points_[0] = other.points_[0];
    points_[1] = other.points_[1];
    slot_ = LineRegistry::Add(this);
}

LineRenderer::~LineRenderer() { LineRegistry::Remove(slot_); }

const std::vector<LineRenderer*>& LineRenderer::All() { return LineRegistry::Members(); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    assert(index == 0 || index == 1);
    if (index == 0 || index == 1) points_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    assert(index == 0 || index == 1);
    return (index == 0 || index == 1) ? points_[index] : Vector3{};
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    // A line without a game object has no transform to apply, so its points come back as stored.
    if (useWorldSpace_ || gameObject() == nullptr) return p;
    return transform()->TransformPoint(p);
}

// ---------------------------------------------------------------- ParticleSystemRenderer

namespace {
using ParticleRendererRegistry = DrawableRegistry<ParticleSystemRenderer>;
}

ParticleSystemRenderer::ParticleSystemRenderer() { slot_ = ParticleRendererRegistry::Add(this); }

ParticleSystemRenderer::ParticleSystemRenderer(const ParticleSystemRenderer& other) : Renderer(other) {
    slot_ = ParticleRendererRegistry::Add(this);
}

ParticleSystemRenderer::~ParticleSystemRenderer() { ParticleRendererRegistry::Remove(slot_); }

const std::vector<ParticleSystemRenderer*>& ParticleSystemRenderer::All() { return ParticleRendererRegistry::Members(); }

bool ParticleSystemRenderer::additive() const {
    return sharedMaterial() != nullptr && sharedMaterial()->shader() == ShaderKind::Additive;
}

// ---------------------------------------------------------------- LightProjector

LightProjector::LightProjector() : world_(World::CurrentOrNull()) { slot_ = ProjectorRegistry::Add(this); }

// The default constructor runs first and does the registering, so only the settings remain. Shadow
// mode keeps the default dark colour; a later SetMode does not touch the colour.
LightProjector::LightProjector(Mode mode, float size) : LightProjector() {
    mode_ = mode;
    size_ = size;
    if (mode == Mode::Light) color_ = Color{1.0f, 0.85f, 0.45f, 0.9f};
}

LightProjector::LightProjector(const LightProjector& other)
    : Component(other),
      mode_(other.mode_),
      size_(other.size_),
      near_(other.near_),
      far_(other.far_),
      color_(other.color_),
      world_(World::CurrentOrNull()) {
    slot_ = ProjectorRegistry::Add(this);
}

LightProjector::~LightProjector() { ProjectorRegistry::Remove(slot_); }

const std::vector<LightProjector*>& LightProjector::All() { return ProjectorRegistry::Members(); }

// ---------------------------------------------------------------- Light

Light::Light() : world_(World::CurrentOrNull()) { slot_ = LightRegistry::Add(this); }

Light::Light(const Light& other)
    : Component(other), color_(other.color_), intensity_(other.intensity_), world_(World::CurrentOrNull()) {
    slot_ = LightRegistry::Add(this);
}

Light::~Light() { LightRegistry::Remove(slot_); }

const std::vector<Light*>& Light::All() { return LightRegistry::Members(); }

Vector3 Light::direction() const {
    // An unattached light falls back to a fixed downward slant, about (0.30, -0.81, 0.51) once
    // normalized.
    return gameObject() != nullptr ? transform()->forward() : Vector3{0.3f, -0.8f, 0.5f}.normalized();
}

const Light* Light::FirstIn(const World* world) {
    const Light* first = nullptr;
    for (const Light* l : All()) {
        // Disabled lights are skipped before ages are compared: with indices 7, 3 and 5 where 3 is
        // disabled, the result is 5.
        if (l->world_ != world || !l->isActiveAndEnabled()) continue;
        // Earliest made wins, whatever order removals left the list in.
        if (first == nullptr || l->GetInstanceID().index < first->GetInstanceID().index) first = l;
    }
    return first;
}

}  // namespace Engine
