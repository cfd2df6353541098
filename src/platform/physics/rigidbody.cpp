// Rigidbodies: settings, forces and moves, on the Bullet body behind them.
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {
// Stands in for the world's gravity while the body is in no world.
const btVector3 kDefaultGravity(0.0f, -9.81f, 0.0f);

// Falls back to 0.02 s, fifty steps a second, when there is no current world or its fixed step is
// zero or negative, so callers always get a positive step.
float PhysicsStep() {
    World* w = World::CurrentOrNull();
    return (w != nullptr && w->time().fixedDeltaTime > 0.0f) ? w->time().fixedDeltaTime : 0.02f;
}
}  // namespace

// ApplySettings runs at once, so the body carries the default settings before OnEnable puts it in
// a world.
Rigidbody::Rigidbody() : proxy_(std::make_unique<BodyProxy>(*this)) { ApplySettings(); }

// The copy gets a proxy and body of its own. Only the settings are carried over; velocity, a
// pending move target and membership of a world stay with the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      proxy_(std::make_unique<BodyProxy>(*this)),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      detectCollisions_(other.detectCollisions_),
      constraints_(other.constraints_),
      centerOfMass_(other.centerOfMass_) {
    // The proxy holds a second copy of the centre, which MovePosition reads, so the two must be
    // kept equal here as in SetCenterOfMass.
    proxy_->centerOfMass = centerOfMass_;
    ApplySettings();
}

Rigidbody::~Rigidbody() {
    BodyProxy& b = *proxy_;
    PhysicsWorld* w = b.world;
    // A body with no world of its own may still have colliders or followers that are in one. Their
    // world is used, so that they are let go before the proxy dies.
    if (w == nullptr && !b.children.empty()) w = b.children.front()->world;
    if (w == nullptr && !b.followers.empty()) w = b.followers.front()->world;
    if (w != nullptr) w->impl_->DisableBody(b, false);
}

void Rigidbody::OnEnable() {
    // An index of zero or more means the body is already listed; enabling it again would add it
    // twice.
    if (proxy_->listIndex >= 0) return;
    PhysicsWorld::For(World::Current()).impl_->EnableBody(*proxy_);
}

void Rigidbody::OnDisable() {
    if (proxy_->world == nullptr) return;
    // Removed alone (disabled or destroyed) its colliders stay as statics; with its object they go.
    proxy_->world->impl_->DisableBody(*proxy_, gameObject()->activeInHierarchy());
}

// Pushes all the stored settings to the Bullet body, so a setter only changes its field and calls
// this. In a world the live gravity and last step are used, otherwise the defaults.
void Rigidbody::ApplySettings() {
    BodyProxy& b = *proxy_;
    if (b.world != nullptr) {
        PhysicsWorldImpl& w = *b.world->impl_;
        ApplyBodySettings(b, w.dynamics.getGravity(), w.lastStep);
    } else {
        ApplyBodySettings(b, kDefaultGravity, PhysicsStep());
    }
}

Vector3 Rigidbody::velocity() const { return FromBt(proxy_->body->getLinearVelocity()); }

// The linear factor scales each axis, so a factor of (1, 0, 1) turns a velocity of (2, 5, 0) into
// (2, 0, 0). A zero velocity does not wake a sleeping body.
void Rigidbody::SetVelocity(Vector3 v) {
    btRigidBody& body = *proxy_->body;
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    if (!isKinematic_ && v.sqrMagnitude() > 0.0f) body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(proxy_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    btRigidBody& body = *proxy_->body;
    body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
    if (!isKinematic_ && w.sqrMagnitude() > 0.0f) body.activate(true);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    ApplySettings();
    // A sleeping body is not simulated, so without this it would hang in place after gravity is
    // turned on.
    if (value && !isKinematic_) proxy_->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // Bullet keeps kinematic and dynamic bodies in different lists: re-add before the next use.
    if (proxy_->world != nullptr) {
        proxy_->world->impl_->MarkDirty(*proxy_);
        proxy_->world->impl_->nestedDirty = true;  // a dynamic body's write-back depends on it
    } else {
        // Outside a world there is no list to move between, so the settings can go straight to the
        // body.
        ApplySettings();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    ApplySettings();
    btRigidBody& body = *proxy_->body;
    // Must follow ApplySettings, which brings the factors up to date. Bullet applies them to new
    // forces, not to speed already gained, so motion along a newly frozen axis has to be removed
    // here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    // Existing pairs were made under the old rule; re-adding the body drops them.
    if (proxy_->world != nullptr) proxy_->world->impl_->MarkDirty(*proxy_);
}

void Rigidbody::SetMass(float value) {
    // Bullet takes a mass of zero to mean a static body, so the mass is kept just above it. Zero,
    // negative and NaN values all end up at 1e-7.
    mass_ = value > 1e-7f ? value : 1e-7f;
    ApplySettings();
}

void Rigidbody::SetDrag(float value) {
    drag_ = value < 0.0f ? 0.0f : value;
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = value < 0.0f ? 0.0f : value;
    ApplySettings();
}

// In the world the body's pose is the one that counts. Its origin is the centre of mass, so
// TransformOrigin converts it back to the object's origin.
Vector3 Rigidbody::position() const {
    if (proxy_->inWorld) return TransformOrigin(*proxy_, proxy_->body->getWorldTransform());
    return transform()->position();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (proxy_->inWorld) return FromBt(proxy_->body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(centerOfMass_);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    BodyProxy& b = *proxy_;
    centerOfMass_ = local;
    b.centerOfMass = local;
    if (b.world == nullptr) return;
    // The colliders sit relative to the centre: place them again.
    PhysicsWorldImpl& w = *b.world->impl_;
    // Works on a copy of the list, because detaching and attaching change b.children during the
    // loop.
    std::vector<ColliderProxy*> children = b.children;
    for (ColliderProxy* c : children) {
        w.DetachCollider(*c);
        w.AttachCollider(*c);
    }
    w.MarkDirty(b);
}

Quaternion Rigidbody::rotation() const {
    if (proxy_->inWorld) return FromBt(proxy_->body->getWorldTransform().getRotation());
    return transform()->rotation();
}

// Force and Acceleration add up until the next step, while Impulse and VelocityChange alter the
// velocity at once. Kinematic bodies ignore all four.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& body = *proxy_->body;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        // Bullet divides by the mass again, so it cancels out: at mass 2 an acceleration of 3
        // becomes a force of 6, which gives 3.
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force) * mass_); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the linear factor that Bullet's own force and
            // impulse calls apply, so it is multiplied in here.
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& body = *proxy_->body;
    const float step = PhysicsStep();
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::Acceleration:
            // Rotational inertia differs by axis, so no single mass could cancel it as in
            // AddForce. One step's worth of speed is added instead: 10 over a step of 0.02 adds
            // 0.2.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * step * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    const Vector3 center = worldCenterOfMass();
    const float distance = Vector3::Distance(center, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Falls linearly from 1 at the centre to 0 at the edge: at distance 4 of radius 10, a force of
    // 100 becomes 60. The return above keeps it from going negative. A radius of zero or less
    // means full force at any distance.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the apparent centre tilts the push upward; the falloff keeps the true centre.
    const Vector3 apparent = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 direction = (center - apparent).normalized();
    // A body exactly at the apparent centre has no direction to be pushed in, so it goes straight
    // up.
    if (direction.sqrMagnitude() == 0.0f) direction = Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    BodyProxy& b = *proxy_;
    if (isKinematic_) {
        // A kinematic move is only recorded as a target here. The rotation is filled in only when
        // no target is pending, so one set by an earlier MoveRotation survives.
        if (!b.moveTargetSet) b.moveRotation = transform()->rotation();
        b.movePosition = p;
        b.moveTargetSet = true;
        return;
    }
    transform()->SetPosition(p);
    btTransform pose = b.body->getWorldTransform();
    // The body's origin is the centre of mass, so the offset is turned with the body and added.
    // Unrotated, p = (1, 0, 0) with centre (0, 0.5, 0) puts the body at (1, 0.5, 0).
    pose.setOrigin(ToBt(p) + quatRotate(pose.getRotation(), ToBt(b.centerOfMass)));
    b.body->setWorldTransform(pose);
    // Bullet interpolates from this second pose; left alone, it would still hold the old place.
    b.body->setInterpolationWorldTransform(pose);
    b.lastPosition = transform()->position();
    b.body->activate(true);
}

void Rigidbody::MoveRotation(Quaternion r) {
    BodyProxy& b = *proxy_;
    if (isKinematic_) {
        if (!b.moveTargetSet) b.movePosition = transform()->position();
        b.moveRotation = r.normalized();
        b.moveTargetSet = true;
        return;
    }
    transform()->SetRotation(r);
    btTransform pose = b.body->getWorldTransform();
    // Recovers the object's origin from the old pose and rebuilds the frame around it, so the
    // object turns about its own origin and the centre of mass swings round.
    pose = BodyFrame(b, TransformOrigin(b, pose), r.normalized());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastRotation = transform()->rotation();
    b.body->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    // Lasts until something activates the body, as AddForce, a non-zero SetVelocity or WakeUp do.
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (isKinematic_) return;
    proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return proxy_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace Engine
