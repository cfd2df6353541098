// Colliders: their fields, and joining or leaving the physics world with their component.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

// Ties colliders to the physics world and answers questions about their shape. Enabling attaches
// the collider's proxy, disabling or destroying detaches it, and the proxy's place tells which
// state holds, so a repeated call does nothing. A changed trigger flag is applied by detaching and
// attaching again. The shape classes describe their sizes through Desc(), and bounds() and
// ClosestPoint() work from that and the current transform, so they also answer for a detached
// collider.
bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Collider::Collider() : proxy_(std::make_unique<ColliderProxy>(*this)) {}

// The copy gets a proxy of its own, since a proxy stands for one collider's place in the world and
// refers back to its owner.
Collider::Collider(const Collider& other)
    : Component(other), proxy_(std::make_unique<ColliderProxy>(*this)), isTrigger_(other.isTrigger_) {}

// Leaves through the world stored in the proxy, not the current one, so the collider is removed
// from the world it joined.
Collider::~Collider() {
    if (proxy_->place != ColliderPlace::Detached && proxy_->world != nullptr) {
        proxy_->world->impl_->DetachCollider(*proxy_);
    }
}

void Collider::OnEnable() {
    if (proxy_->place != ColliderPlace::Detached) return;
    PhysicsWorld::For(World::Current()).impl_->AttachCollider(*proxy_);
}

void Collider::OnDisable() {
    if (proxy_->place == ColliderPlace::Detached || proxy_->world == nullptr) return;
    proxy_->world->impl_->DetachCollider(*proxy_);
}

void Collider::ShapeChanged() {
    if (proxy_->place == ColliderPlace::Detached || proxy_->world == nullptr) return;
    PhysicsWorldImpl& w = *proxy_->world->impl_;
    w.DetachCollider(*proxy_);
    w.AttachCollider(*proxy_);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();  // a trigger leaves its body's compound and follows it instead
}

// For an attached collider the proxy has the answer, and a null body there means it has none. Only
// a detached one searches its parents, and that needs a game object.
Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_->body != nullptr) return proxy_->body->owner;
    if (proxy_->place != ColliderPlace::Detached || gameObject() == nullptr) return nullptr;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const ShapeDesc desc = Desc();
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const ShapeDims d = ComputeDims(desc, scale);
    const btTransform pose = ColliderPose(desc, t->position(), t->rotation(), scale);
    const btMatrix3x3& m = pose.getBasis();
    btVector3 extents(0, 0, 0);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box:
            for (int i = 0; i < 3; ++i) {
                // Each world axis collects the reach of all three box axes, taken as absolute
                // values so that opposite corners do not cancel out. A box with half extents of 1
                // turned by 45 degrees reaches 0.707 + 0.707 = 1.414 sideways.
                extents[i] = std::fabs(m[i][0]) * d.halfExtents.x() + std::fabs(m[i][1]) * d.halfExtents.y() +
                             std::fabs(m[i][2]) * d.halfExtents.z();
            }
            break;
        case ShapeDesc::Kind::Sphere: extents = btVector3(d.radius, d.radius, d.radius); break;
        case ShapeDesc::Kind::Capsule:
            // A capsule is a segment with a radius around it: upright with half segment 1 and
            // radius 0.5 it reaches 1.5 up and 0.5 sideways.
            for (int i = 0; i < 3; ++i) extents[i] = std::fabs(m[i][d.axis]) * d.halfSegment + d.radius;
            break;
    }
    return Bounds{FromBt(pose.getOrigin()), FromBt(extents)};
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    const ShapeDesc desc = Desc();
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const ShapeDims d = ComputeDims(desc, scale);
    const btTransform pose = ColliderPose(desc, t->position(), t->rotation(), scale);
    // In the collider's own space the shape is centred and lined up with the axes. Scale is
    // already in the dimensions and the pose only turns and moves, so distances stay true on the
    // way back.
    const btVector3 local = pose.invXform(ToBt(position));
    btVector3 nearest = local;
    switch (desc.kind) {
        case ShapeDesc::Kind::Box:
            for (int i = 0; i < 3; ++i) nearest[i] = btClamped(local[i], -d.halfExtents[i], d.halfExtents[i]);
            break;
        case ShapeDesc::Kind::Sphere:
            // A point inside comes back unchanged. One outside is pulled to the surface: with
            // radius 1, a point 3 away is scaled by 1/3.
            if (const float r = local.length(); r > d.radius) nearest = local * (d.radius / r);
            break;
        case ShapeDesc::Kind::Capsule: {
            btVector3 onAxis(0, 0, 0);
            // Finds the nearest point of the inner segment first; the rest is then the sphere case
            // around that point.
            onAxis[d.axis] = btClamped(local[d.axis], -d.halfSegment, d.halfSegment);
            const btVector3 off = local - onAxis;
            if (const float r = off.length(); r > d.radius) nearest = onAxis + off * (d.radius / r);
            break;
        }
    }
    return FromBt(pose * nearest);
}

// ---------------------------------------------------------------- shapes

ShapeDesc BoxCollider::Desc() const {
    ShapeDesc s = DescOf(ShapeDesc::Kind::Box);
    s.size = size_;
    return s;
}

ShapeDesc SphereCollider::Desc() const {
    ShapeDesc s = DescOf(ShapeDesc::Kind::Sphere);
    s.radius = radius_;
    return s;
}

// An axis out of range is clamped, so -1 becomes 0 and 5 becomes 2.
void CapsuleCollider::SetDirection(int axis) { SetShapeField(direction_, std::clamp(axis, 0, 2)); }

ShapeDesc CapsuleCollider::Desc() const {
    ShapeDesc s = DescOf(ShapeDesc::Kind::Capsule);
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace Engine
