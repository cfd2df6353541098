#pragma once
// Rigid bodies, colliders, trigger volumes and scene queries, on the engine's terms.
//
// A collider without a rigidbody above it is static geometry. A rigidbody gathers the solid
// colliders on its object and below it into one body; trigger colliders never join a body, they
// follow their transform. Kinematic bodies and static colliders are moved from their transforms
// at the start of every physics step (a moved or teleported object is noticed there); dynamic
// bodies write their pose back to the transform after the step, and a body below another one (a
// ragdoll's bones) ends the step where its own simulation put it, not carried by the one above.
// Deactivated, disabled or destroyed colliders and bodies leave the physics world at once. A
// collider moved under another parent joins or leaves a rigidbody at the next step (its direct
// parent is watched).
//
// The world steps in the fixed physics step (IWorldSystem order 0), after the components'
// FixedUpdate. Queries see the poses of the last step (plus anything added since); call
// Physics::SyncTransforms() to push transform changes made since then, or turn on
// Physics::SetAutoSyncTransforms(true) to do so before every query.
//
// Trigger and contact callbacks go to every component implementing ITriggerListener or
// ICollisionListener on the collider's object and, when different, on its rigidbody's object —
// on both sides of the pair, once for enter and once for exit. Disabled components hear them too.
// A pair whose collider leaves the world (deactivated, disabled, destroyed) is dropped silently.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/world.h"

namespace Engine {

class Collider;
class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderProxy;
struct BodyProxy;
struct PhysicsWorldImpl;
}  // namespace detail

// How AddForce changes a body: Force and Acceleration act over the next physics step (Force is
// divided by the mass); Impulse and VelocityChange change the velocity at once (Impulse /mass).
enum class ForceMode : std::uint8_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Per-axis freezing of a body's motion, in world axes (the engine's flag values).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) & 126u);
}
// True when every flag of `flags` is set in `value`.
[[nodiscard]] constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Every layer except "Ignore Raycast": the default mask of ray and sphere casts.
inline constexpr LayerMask DefaultRaycastLayers = ~MaskOf(Layers::IgnoreRaycast);

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] bool Contains(Vector3 p) const;
};

// The result of a ray or sphere cast. `transform` is the rigidbody's transform when the collider
// belongs to one, else the collider's own (as the engine reports it).
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

// A contact reported to ICollisionListener: the other side and the first contact point.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's rigidbody, if any
    Transform* transform = nullptr; // as RaycastHit::transform, for the other side
    GameObject* gameObject = nullptr;
    Vector3 point;
    Vector3 normal;            // pointing from the other side toward the listener's side
    Vector3 relativeVelocity;  // listener side's velocity minus the other's, at the contact
};

// Implemented by components that want to hear trigger volumes.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    // Another collider started overlapping a trigger (this side or the other is the trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // That overlap ended.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

// Implemented by components that want to hear solid contacts (at least one dynamic body).
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

namespace detail {
// What a collider needs from the physics world, in the collider's own units (scale applied later).
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};  // box
    float radius = 0.5f;              // sphere, capsule
    float height = 2.0f;              // capsule, end to end
    int direction = 1;                // capsule axis: 0 x, 1 y, 2 z
};
}  // namespace detail

// Base of every collider. Enabled on an active object it is part of the physics world.
class Collider : public Component {
public:
    ~Collider() override;
    Collider& operator=(const Collider&) = delete;

    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    // Makes the collider a trigger volume (no contact response, reports enter and exit).
    void SetIsTrigger(bool value);
    // The rigidbody this collider moves with (on its object or an ancestor), or nullptr.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the collider as placed now.
    [[nodiscard]] Bounds bounds() const;
    // The point of the collider's shape, placed at its transform now (no sync needed), nearest to
    // `position`; `position` itself when it lies inside.
    [[nodiscard]] Vector3 ClosestPoint(Vector3 position) const;
    // The shape in the collider's own (unscaled, local) units.
    [[nodiscard]] virtual detail::ShapeDesc Desc() const = 0;

protected:
    Collider();
    Collider(const Collider& other);
    void OnEnable() override;
    void OnDisable() override;
    // Call after a shape field changed: the physics world rebuilds the shape.
    void ShapeChanged();
    // Stores a shape field and has the shape rebuilt.
    template <class T>
    void SetShapeField(T& field, T value) {
        field = value;
        ShapeChanged();
    }

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsWorldImpl;
    std::unique_ptr<detail::ColliderProxy> proxy_;
    bool isTrigger_ = false;
};

// What the box, sphere and capsule share: a centre in their object's space, and copies of their
// own kind.
template <class Self>
class PrimitiveCollider : public Collider {
public:
    [[nodiscard]] Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { SetShapeField(center_, c); }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(static_cast<const Self&>(*this)); }

protected:
    PrimitiveCollider() = default;
    PrimitiveCollider(const PrimitiveCollider&) = default;
    // A shape of `kind` at this collider's centre, the other fields at their defaults.
    [[nodiscard]] detail::ShapeDesc DescOf(detail::ShapeDesc::Kind kind) const {
        detail::ShapeDesc s;
        s.kind = kind;
        s.center = center_;
        return s;
    }

private:
    Vector3 center_{};
};

class BoxCollider final : public PrimitiveCollider<BoxCollider> {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    [[nodiscard]] Vector3 size() const { return size_; }
    void SetSize(Vector3 s) { SetShapeField(size_, s); }
    [[nodiscard]] detail::ShapeDesc Desc() const override;

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

class SphereCollider final : public PrimitiveCollider<SphereCollider> {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float r) { SetShapeField(radius_, r); }
    [[nodiscard]] detail::ShapeDesc Desc() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public PrimitiveCollider<CapsuleCollider> {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float r) { SetShapeField(radius_, r); }
    // End-to-end height, caps included (never less than twice the radius in effect).
    [[nodiscard]] float height() const { return height_; }
    void SetHeight(float h) { SetShapeField(height_, h); }
    // Axis of the capsule in its object's space: 0 x, 1 y (default), 2 z.
    [[nodiscard]] int direction() const { return direction_; }
    void SetDirection(int axis);
    [[nodiscard]] detail::ShapeDesc Desc() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A simulated body. Dynamic by default (mass 1, gravity on); kinematic bodies follow their
// transform and push dynamic ones. Its origin is its transform's origin (also its centre of mass).
class Rigidbody final : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;
    Rigidbody& operator=(const Rigidbody&) = delete;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] Vector3 velocity() const;
    // Sets the linear velocity (frozen position axes stay at 0) and wakes the body.
    void SetVelocity(Vector3 v);
    [[nodiscard]] Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    // A kinematic body ignores forces and follows its transform (or MovePosition).
    void SetIsKinematic(bool value);
    [[nodiscard]] RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);
    [[nodiscard]] bool detectCollisions() const { return detectCollisions_; }
    // Off: the body neither touches anything nor is found by queries (it still moves).
    void SetDetectCollisions(bool value);
    [[nodiscard]] float mass() const { return mass_; }
    void SetMass(float value);
    [[nodiscard]] float drag() const { return drag_; }
    // Linear damping: each step the velocity is multiplied by max(0, 1 - drag * step).
    void SetDrag(float value);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);

    [[nodiscard]] Vector3 centerOfMass() const { return centerOfMass_; }
    // Where the mass sits, in the object's own space (default its origin): gravity and pushes
    // act there, so a limb whose origin is its joint swings down under its own weight.
    void SetCenterOfMass(Vector3 local);
    // The centre of mass in world space.
    [[nodiscard]] Vector3 worldCenterOfMass() const;

    // The body's pose in the physics world (the transform's, between steps).
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;

    // Pushes the body through its centre of mass (ignored while kinematic).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // The engine's explosion: along the line from (position - upwardsModifier * up) to the
    // body's centre of mass, scaled by 1 - distance/radius from the true centre (full force for
    // radius 0), nothing beyond the radius.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // Kinematic: glides to the position during the next step. Dynamic: moves there at once.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // Puts the body to sleep until something wakes it (a force, a velocity, a contact).
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsWorldImpl;
    void ApplySettings();

    std::unique_ptr<detail::BodyProxy> proxy_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_{};
};

// How a Joint holds its body to the connected one.
//   Point:     the anchors stay together; any rotation is free.
//   Hinge:     turns only about `axis`, between the hinge limits.
//   ConeTwist: `axis` swings within a cone (two swing limits) and twists about itself within the
//              twist limit (shoulders, hips, necks).
enum class JointKind : std::uint8_t { Point = 0, Hinge = 1, ConeTwist = 2 };

namespace detail {
struct JointProxy;
}

// Holds the rigidbody on its object to another rigidbody (or to a fixed point in the world).
// Anchor and axis are in the own object's space. Limits are angles in degrees measured from the
// rest pose: the two bodies' relative pose when CaptureRestPose() was called, or when the joint
// first entered the simulation. The joint is simulated while it is enabled on an active object
// and both bodies are in the physics world; the two bodies it links do not collide.
class Joint final : public Component {
public:
    Joint();
    Joint(const Joint& other);
    ~Joint() override;
    Joint& operator=(const Joint&) = delete;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] JointKind kind() const { return kind_; }
    // Changes the kind; a simulated joint is rebuilt at the next step.
    void SetKind(JointKind kind);
    // The body this one is held to; none (or a destroyed one) holds it to the world at the anchor.
    [[nodiscard]] Rigidbody* connectedBody() const { return connected_.get(); }
    void SetConnectedBody(Rigidbody* body);
    [[nodiscard]] Vector3 anchor() const { return anchor_; }
    // The pivot, in the own object's space (rest frames are captured again).
    void SetAnchor(Vector3 localPoint);
    [[nodiscard]] Vector3 axis() const { return axis_; }
    // Hinge axis, or the cone's centre line, in the own object's space (need not be unit length).
    void SetAxis(Vector3 localAxis);
    // Hinge: the turn allowed below and above the rest pose, degrees (low <= 0 <= high).
    void SetHingeLimits(float lowDegrees, float highDegrees);
    [[nodiscard]] float hingeLow() const { return hingeLow_; }
    [[nodiscard]] float hingeHigh() const { return hingeHigh_; }
    // ConeTwist: half-angles of the swing cone (about the two axes across `axis`) and of the twist.
    void SetConeLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);
    [[nodiscard]] float swing1() const { return swing1_; }
    [[nodiscard]] float swing2() const { return swing2_; }
    [[nodiscard]] float twist() const { return twist_; }
    // Takes the bodies' present relative pose as the rest pose (call while the bodies stand
    // as built, before any pose is copied onto them, and after their centres of mass are set).
    void CaptureRestPose();
    // Whether the joint is in the simulation now.
    [[nodiscard]] bool IsSimulated() const;
    // Makes the constraint ahead of the joint's first simulation (its bodies need not be in a
    // world), so a pooled ragdoll's first fall allocates nothing; a no-op when it is made or the
    // joint has no rest pose yet.
    void PrebuildConstraint();
    // Hinge only: the present turn from the rest pose about the axis, degrees (0 when not simulated).
    [[nodiscard]] float HingeAngle() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsWorldImpl;
    void Changed();

    std::unique_ptr<detail::JointProxy> proxy_;
    Ref<Rigidbody> connected_;
    JointKind kind_ = JointKind::ConeTwist;
    Vector3 anchor_{};
    Vector3 axis_{1.0f, 0.0f, 0.0f};
    float hingeLow_ = -45.0f;
    float hingeHigh_ = 45.0f;
    float swing1_ = 30.0f;
    float swing2_ = 30.0f;
    float twist_ = 20.0f;
};

// Counts the physics world keeps, for tests and the developer overlay.
struct PhysicsStats {
    int bodies = 0;             // rigidbodies in the world
    int staticColliders = 0;    // standalone colliders without a rigidbody
    int movingTriggers = 0;     // triggers that follow a rigidbody
    int overlappingPairs = 0;   // broadphase pairs after the last step
    int touchingPairs = 0;      // trigger and contact pairs after the last step
    int joints = 0;             // joints in the simulation after the last step
};

// The physics world of one engine World: a service and a system (order 0).
class PhysicsWorld final : public IWorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `world`, created (and registered as its order-0 system) on first use.
    [[nodiscard]] static PhysicsWorld& For(World& world);
    // The current World's physics world.
    [[nodiscard]] static PhysicsWorld& Current() { return For(World::Current()); }

    // IWorldSystem: one simulation step of `dt` seconds.
    void FixedStep(float dt) override;

    // Queries (see the Physics namespace below for their contracts).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                        LayerMask mask, QueryTriggerInteraction triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers);
    int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, LayerMask mask,
                              QueryTriggerInteraction triggers);
    // Counts the colliders an overlap would report (no buffer limit).
    int OverlapSphereCount(Vector3 position, float radius, LayerMask mask, QueryTriggerInteraction triggers);

    [[nodiscard]] Vector3 gravity() const;
    void SetGravity(Vector3 g);
    [[nodiscard]] bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    [[nodiscard]] bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool value) { autoSyncTransforms_ = value; }
    // Moves statics, kinematic bodies, triggers and teleported bodies to their transforms now.
    void SyncTransforms();
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    [[nodiscard]] PhysicsStats stats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend struct detail::PhysicsWorldImpl;
    std::unique_ptr<detail::PhysicsWorldImpl> impl_;
    World& world_;
    bool queriesHitTriggers_ = true;
    bool autoSyncTransforms_ = false;
};

// The engine's static physics calls, on the current World's physics world.
namespace Physics {
// First collider along the ray within maxDistance on the mask; true and `hit` filled if any.
// A ray starting inside a collider does not hit that collider.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             LayerMask mask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Whether the ray hits anything.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same with the arguments in (origin, direction, length, mask, hit) order.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider along the ray (one hit each, in no particular order); allocates the result.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   LayerMask mask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Fills `results` with up to its size of hits; returns how many were written.
int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                    LayerMask mask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Sweeps a sphere from origin along direction; the first collider it touches (colliders the
// sphere already overlaps at the start are not reported). `distance` is how far the centre went.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                LayerMask mask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider touching or inside the sphere; allocates the result.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask mask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Fills `results` with up to its size of colliders touching or inside the sphere; returns how
// many were written (the hot-path form: no allocation).
int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, LayerMask mask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

[[nodiscard]] Vector3 gravity();
void SetGravity(Vector3 g);
// Whether queries report triggers by default (true, as in the engine).
[[nodiscard]] bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);
[[nodiscard]] bool autoSyncTransforms();
void SetAutoSyncTransforms(bool value);
// Pushes transform changes made since the last step into the physics world.
void SyncTransforms();
// Colliders on these two layers stop touching each other (queries are unaffected).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
[[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB);
}  // namespace Physics

}  // namespace Engine
