// The physics world: Bullet's pipeline, which colliders and bodies are in it, and one step.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {

// Poses closer than this are the same pose (a write-back read through a parent chain drifts by
// rounding; a real teleport is far larger).
constexpr float kSamePositionSq = 1e-10f;
constexpr float kSameRotationDot = 1.0f - 1e-7f;

bool SamePose(Vector3 p0, Quaternion r0, Vector3 p1, Quaternion r1) {
    return (p0 - p1).sqrMagnitude() <= kSamePositionSq && std::fabs(Quaternion::Dot(r0, r1)) >= kSameRotationDot;
}

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool SameScale(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() <= 1e-12f; }

bool SameDesc(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && SameScale(a.center, b.center) && SameScale(a.size, b.size) && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

btTransform MakeTransform(Vector3 p, Quaternion r) { return btTransform(ToBt(r), ToBt(p)); }

// The nearest usable rigidbody on the collider's object or above it.
Rigidbody* BodyAbove(Collider& c) {
    for (const Transform* t = c.transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb != nullptr && !rb->IsDestroying() && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// Whether an ancestor re-parented since the collider's body was settled has put another body
// above it. When the body is still the same the collider is settled again, so the next
// re-parenting elsewhere costs it one walk up its chain and no component lookups.
bool BodyMayHaveChanged(ColliderProxy& c, const Rigidbody* attachedTo, std::uint64_t parentChanges) {
    bool moved = false;
    for (const Transform* t = c.owner->transform()->parent(); t != nullptr && !moved; t = t->parent()) {
        moved = t->reparentedAt() > c.settledAt;
    }
    if (!moved) return false;
    if (BodyAbove(*c.owner) != attachedTo) return true;
    c.settledAt = parentChanges;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- the world object

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    followers.reserve(64);
    movers.reserve(1024);
}

void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    movers.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) movers.push_back(m_nonStaticRigidBodies[i]);
    movers.insert(movers.end(), followers.begin(), followers.end());
    // Bullet's order (the world's array), which decides the order new pairs are found in.
    std::sort(movers.begin(), movers.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* o : movers) {
        if (o->isActive()) updateSingleAabb(o);
    }
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
    dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only active objects get their bounds refreshed; moved statics are refreshed one by one.
    dynamics.setForceUpdateAllAabbs(false);
    filter.ignoreMatrix = ignoreMatrix;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    slots.resize(1);
    // A horde's kinematic bodies and a budget's worth of ragdolls' bones.
    bodies.reserve(1024);
    nestedBodies.reserve(64);
    bodyTransforms.reserve(1024);
    joints.reserve(512);
    standalone.reserve(512);
    standaloneWatch.reserve(512);
    movedPoses.reserve(512);
    standaloneToLook.reserve(512);
    // A stage's horde with a dozen ragdolls on the ground touches in the thousands; room for them
    // up front keeps a step from growing these lists in the middle of a fight (the two lists swap
    // each step, so both must hold every contact point before the duplicates go).
    touching.reserve(4096);
    scratchPairs.reserve(4096);
    events.reserve(2048);
    freeIds.reserve(512);
    scratchColliders.reserve(32);
    rebuildList.reserve(32);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Whatever is still in (components outliving the world) is taken out before Bullet goes.
    for (JointProxy* j : joints) {
        DropConstraint(*j);
        j->world = nullptr;
        j->listIndex = -1;
    }
    joints.clear();
    for (BodyProxy* b : bodies) {
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        b->inWorld = false;
        b->world = nullptr;
        b->listIndex = -1;
        for (ColliderProxy* c : b->children) {
            c->place = ColliderPlace::Detached;
            c->world = nullptr;
            c->body = nullptr;
        }
        b->children.clear();
        for (ColliderProxy* c : b->followers) c->body = nullptr;
        b->followers.clear();
    }
    for (ColliderProxy* c : standalone) {
        if (c->place == ColliderPlace::Static) c->owner->transform()->UnwatchPose();
        dynamics.removeCollisionObject(&c->object);
        c->place = ColliderPlace::Detached;
        c->world = nullptr;
        c->body = nullptr;
        c->listIndex = -1;
    }
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<PhysicsWorldImpl>(*this)), world_(world) {}

PhysicsWorld::~PhysicsWorld() { world_.RemoveSystem(this); }

PhysicsWorld& PhysicsWorld::For(World& world) {
    if (PhysicsWorld* existing = world.FindService<PhysicsWorld>()) return *existing;
    PhysicsWorld& created = world.AddService(std::make_unique<PhysicsWorld>(world));
    world.AddSystem(&created, 0);
    return created;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->dynamics.setGravity(ToBt(g));
    for (BodyProxy* b : impl_->bodies) {
        if (b->owner->useGravity()) b->body->setGravity(ToBt(g));
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
    const auto set = [&](int row, int bit) {
        if (ignore) impl_->ignoreMatrix[row] |= (1u << bit);
        else impl_->ignoreMatrix[row] &= ~(1u << bit);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (impl_->ignoreMatrix[layerA] & (1u << layerB)) != 0;
}

PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    s.bodies = static_cast<int>(impl_->bodies.size());
    for (const ColliderProxy* c : impl_->standalone) {
        if (c->place == ColliderPlace::Static) ++s.staticColliders;
        else ++s.movingTriggers;
    }
    s.overlappingPairs = impl_->dynamics.getPairCache()->getNumOverlappingPairs();
    s.touchingPairs = static_cast<int>(impl_->touching.size());
    s.joints = static_cast<int>(impl_->joints.size()) - impl_->pendingJoints;
    return s;
}

// ---------------------------------------------------------------- ids

std::uint32_t PhysicsWorldImpl::AllocateId(ColliderProxy& c) {
    std::uint32_t id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        id = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[id];
    s.proxy = &c;
    ++s.generation;
    c.id = id;
    c.generation = s.generation;
    return id;
}

void PhysicsWorldImpl::ReleaseId(ColliderProxy& c) {
    if (c.id == 0) return;
    const std::uint32_t id = c.id;
    slots[id].proxy = nullptr;
    ++slots[id].generation;
    freeIds.push_back(id);
    // Its pairs end here, without an exit: the object is gone from the world.
    std::erase_if(touching, [id](const TouchPair& p) { return p.a == id || p.b == id; });
    c.id = 0;
}

ColliderProxy* PhysicsWorldImpl::Live(std::uint32_t id, std::uint32_t generation) const {
    if (id == 0 || id >= slots.size()) return nullptr;
    const Slot& s = slots[id];
    return (s.proxy != nullptr && s.generation == generation) ? s.proxy : nullptr;
}

// ---------------------------------------------------------------- shapes

btTransform detail::ColliderPose(const ShapeDesc& desc, Vector3 position, Quaternion rotation, Vector3 scale) {
    return MakeTransform(position + rotation * Vector3::Scale(desc.center, scale), rotation);
}

ShapeDims detail::ComputeDims(const ShapeDesc& desc, Vector3 scale) {
    ShapeDims d;
    const Vector3 s = AbsScale(scale);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: d.halfExtents = ToBt(AbsScale(Vector3::Scale(desc.size, s)) * 0.5f); break;
        case ShapeDesc::Kind::Sphere:
            d.radius = std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), 1e-4f);
            break;
        case ShapeDesc::Kind::Capsule: {
            d.axis = std::clamp(desc.direction, 0, 2);
            const float axisScale = s[d.axis];
            const float radialScale = d.axis == 0 ? std::max(s.y, s.z) : (d.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            d.radius = std::max(std::fabs(desc.radius) * radialScale, 1e-4f);
            const float h = std::max(std::fabs(desc.height) * axisScale, 2.0f * d.radius);
            d.halfSegment = 0.5f * h - d.radius;
            break;
        }
    }
    return d;
}

void PhysicsWorldImpl::BuildShape(ColliderProxy& c, Vector3 scale) {
    const ShapeDesc desc = c.owner->Desc();
    // A collider switched off and on again unchanged (a pooled monster spawned again, a ragdoll
    // shown at a death) keeps its shape: rebuilding it would allocate at every enable.
    if (c.shape != nullptr && SameDesc(c.desc, desc) && SameScale(c.builtScale, scale)) return;
    c.desc = desc;
    c.builtScale = scale;
    const ShapeDims d = ComputeDims(desc, scale);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(d.halfExtents);
            const float smallest = d.halfExtents[d.halfExtents.minAxis()];
            // A small margin keeps thin boxes exact (the outer size stays as given).
            box->setMargin(std::min(0.04f, std::max(smallest * 0.1f, 1e-4f)));
            c.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: c.shape = std::make_unique<btSphereShape>(d.radius); break;
        case ShapeDesc::Kind::Capsule:
            if (d.axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(d.radius, 2.0f * d.halfSegment);
            else if (d.axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(d.radius, 2.0f * d.halfSegment);
            else c.shape = std::make_unique<btCapsuleShape>(d.radius, 2.0f * d.halfSegment);
            break;
    }
    c.shape->setUserPointer(&c);
}

bool PhysicsWorldImpl::ShapeOf(const ColliderProxy& c, WorldShape& out) const {
    if (c.shape == nullptr) return false;
    if (c.place == ColliderPlace::Child) {
        if (c.body == nullptr) return false;
        out.pose = c.body->body->getWorldTransform() * c.body->compound.getChildTransform(c.childIndex);
    } else if (c.place == ColliderPlace::Static || c.place == ColliderPlace::Follower) {
        out.pose = c.object.getWorldTransform();
    } else {
        return false;
    }
    out.kind = c.desc.kind;
    out.axis = 1;
    out.radius = 0.0f;
    out.halfSegment = 0.0f;
    out.halfExtents = btVector3(0, 0, 0);
    switch (c.desc.kind) {
        case ShapeDesc::Kind::Box:
            out.halfExtents = static_cast<const btBoxShape*>(c.shape.get())->getHalfExtentsWithMargin();
            break;
        case ShapeDesc::Kind::Sphere: out.radius = static_cast<const btSphereShape*>(c.shape.get())->getRadius(); break;
        case ShapeDesc::Kind::Capsule: {
            const auto* cap = static_cast<const btCapsuleShape*>(c.shape.get());
            out.radius = cap->getRadius();
            out.halfSegment = cap->getHalfHeight();
            out.axis = cap->getUpAxis();
            break;
        }
    }
    return true;
}

float detail::SquaredDistanceToShape(const WorldShape& shape, const btVector3& point) {
    const btVector3 local = shape.pose.invXform(point);
    switch (shape.kind) {
        case ShapeDesc::Kind::Box: {
            const btVector3& h = shape.halfExtents;
            const btVector3 clamped(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                                    btClamped(local.z(), -h.z(), h.z()));
            return (local - clamped).length2();
        }
        case ShapeDesc::Kind::Sphere: {
            const float d = std::max(0.0f, local.length() - shape.radius);
            return d * d;
        }
        case ShapeDesc::Kind::Capsule: {
            btVector3 onAxis(0, 0, 0);
            onAxis[shape.axis] = btClamped(local[shape.axis], -shape.halfSegment, shape.halfSegment);
            const float d = std::max(0.0f, (local - onAxis).length() - shape.radius);
            return d * d;
        }
    }
    return 0.0f;
}

namespace {

// Smallest root in [0, 1] of |o + t d|^2 = r^2 with o outside the sphere, or a negative value.
float SphereEntry(const btVector3& o, const btVector3& d, float r) {
    const float a = d.length2();
    const float b = o.dot(d);
    const float c = o.length2() - r * r;
    if (c <= 0.0f || a <= 0.0f) return -1.0f;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / a;
    return (t >= 0.0f && t <= 1.0f) ? t : -1.0f;
}

}  // namespace

bool detail::SegmentEntry(const WorldShape& shape, const btVector3& from, const btVector3& to, float& fraction,
                          btVector3& normal) {
    const btVector3 o = shape.pose.invXform(from);
    const btVector3 d = shape.pose.getBasis().transpose() * (to - from);
    btVector3 localNormal(0, 0, 0);
    float t = -1.0f;
    switch (shape.kind) {
        case ShapeDesc::Kind::Box: {
            float enter = 0.0f, leave = 1.0f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                const float h = shape.halfExtents[i];
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > h) return false;  // parallel to this slab and outside it
                    continue;
                }
                float near = (-h - o[i]) / d[i], far = (h - o[i]) / d[i];
                if (near > far) std::swap(near, far);
                if (near > enter) {
                    enter = near;
                    axis = i;
                }
                leave = std::min(leave, far);
                if (enter > leave) return false;
            }
            if (axis < 0) return false;  // starts inside
            t = enter;
            localNormal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
            break;
        }
        case ShapeDesc::Kind::Sphere:
            t = SphereEntry(o, d, shape.radius);
            if (t >= 0.0f) localNormal = (o + d * t).normalized();
            break;
        case ShapeDesc::Kind::Capsule: {
            if (SquaredDistanceToShape(shape, from) <= 0.0f) return false;
            const int ax = shape.axis;
            // The side: a cylinder around the axis, between the cap centres.
            btVector3 oc = o, dc = d;
            oc[ax] = 0.0f;
            dc[ax] = 0.0f;
            const float side = SphereEntry(oc, dc, shape.radius);
            if (side >= 0.0f && std::fabs(o[ax] + d[ax] * side) <= shape.halfSegment) {
                t = side;
                localNormal = (oc + dc * side).normalized();
            }
            // The caps: spheres at either end of the segment.
            for (const float end : {-shape.halfSegment, shape.halfSegment}) {
                btVector3 centre(0, 0, 0);
                centre[ax] = end;
                const float cap = SphereEntry(o - centre, d, shape.radius);
                if (cap >= 0.0f && (t < 0.0f || cap < t)) {
                    t = cap;
                    localNormal = (o + d * cap - centre).normalized();
                }
            }
            break;
        }
    }
    if (t < 0.0f) return false;
    fraction = t;
    normal = shape.pose.getBasis() * localNormal;
    return true;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorldImpl::AttachCollider(ColliderProxy& c) {
    assert(c.place == ColliderPlace::Detached);
    Collider& col = *c.owner;
    Transform* t = col.transform();
    const Vector3 scale = t->lossyScale();
    BuildShape(c, scale);
    AllocateId(c);
    c.world = &owner;
    Rigidbody* rb = BodyAbove(col);
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    c.lastPosition = position;
    c.lastRotation = rotation;
    c.parent = t->parent();
    c.settledAt = owner.world_.parentChanges();
    if (rb != nullptr && !col.isTrigger()) {
        BodyProxy& b = *rb->proxy_;
        c.place = ColliderPlace::Child;
        c.body = &b;
        c.sameObjectAsBody = rb->gameObject() == col.gameObject();
        btTransform local;
        if (c.sameObjectAsBody) {
            local = MakeTransform(Vector3::Scale(c.desc.center, scale) - b.centerOfMass, Quaternion::identity());
        } else {
            const Transform* bt = rb->transform();
            local = BodyFrame(b, bt->position(), bt->rotation()).inverse() * ColliderPose(c.desc, position, rotation, scale);
        }
        c.childIndex = b.compound.getNumChildShapes();
        b.compound.addChildShape(local, c.shape.get());
        b.children.push_back(&c);
        MarkDirty(b);
        return;
    }
    c.body = rb != nullptr ? rb->proxy_.get() : nullptr;
    c.place = rb != nullptr ? ColliderPlace::Follower : ColliderPlace::Static;
    c.object.setCollisionShape(c.shape.get());
    c.object.setWorldTransform(ColliderPose(c.desc, position, rotation, scale));
    c.object.setUserPointer(static_cast<PhysicsEntry*>(&c));
    int flags = c.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (col.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int group = col.isTrigger() ? kGroupTrigger : 0;
    int mask = kMaskAll;
    if (c.place == ColliderPlace::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group |= kGroupStatic;
        mask = kMaskStatic;
        t->WatchPose(movedPoses);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group |= kGroupKinematic;
        c.body->followers.push_back(&c);
        dynamics.followers.push_back(&c.object);
    }
    c.object.setCollisionFlags(flags);
    dynamics.addCollisionObject(&c.object, group, mask);
    // Statics rest: their bounds are refreshed only when they move.
    c.object.forceActivationState(c.place == ColliderPlace::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    c.listIndex = static_cast<int>(standalone.size());
    standalone.push_back(&c);
    standaloneWatch.push_back({c.owner->transform(), 0, false});
}

void PhysicsWorldImpl::DetachCollider(ColliderProxy& c) {
    switch (c.place) {
        case ColliderPlace::Detached: return;
        case ColliderPlace::Child: {
            BodyProxy& b = *c.body;
            const int index = c.childIndex;
            // Bullet fills the hole with the last child; the list mirrors that.
            b.compound.removeChildShapeByIndex(index);
            b.children[static_cast<std::size_t>(index)] = b.children.back();
            b.children[static_cast<std::size_t>(index)]->childIndex = index;
            b.children.pop_back();
            b.compound.recalculateLocalAabb();
            MarkDirty(b);
            break;
        }
        case ColliderPlace::Static:
        case ColliderPlace::Follower: {
            dynamics.removeCollisionObject(&c.object);
            if (c.place == ColliderPlace::Static) c.owner->transform()->UnwatchPose();
            const auto i = static_cast<std::size_t>(c.listIndex);
            standalone[i] = standalone.back();
            standalone[i]->listIndex = c.listIndex;
            standalone.pop_back();
            standaloneWatch[i] = standaloneWatch.back();
            standaloneWatch.pop_back();
            if (c.place == ColliderPlace::Follower) {
                if (c.body != nullptr) std::erase(c.body->followers, &c);
                std::erase(dynamics.followers, &c.object);
            }
            break;
        }
    }
    ReleaseId(c);
    c.place = ColliderPlace::Detached;
    c.body = nullptr;
    c.childIndex = -1;
    c.listIndex = -1;
    c.world = nullptr;
}

// ---------------------------------------------------------------- bodies

BodyProxy::BodyProxy(Rigidbody& r) : PhysicsEntry(Kind::Body), owner(&r) {
    static std::uint64_t serials = 0;
    serial = ++serials;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &placeholder, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(static_cast<PhysicsEntry*>(this));
    body->setSleepingThresholds(0.05f, 0.05f);
    children.reserve(4);
}

BodyProxy::~BodyProxy() = default;

void PhysicsWorldImpl::MarkDirty(BodyProxy& b) {
    // A body out of the world is rebuilt when it comes back; listing it could outlive it.
    if (b.dirty || b.listIndex < 0) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

void PhysicsWorldImpl::EnableBody(BodyProxy& b) {
    assert(b.listIndex < 0);
    b.world = &owner;
    b.listIndex = static_cast<int>(bodies.size());
    bodies.push_back(&b);
    nestedDirty = true;
    AdoptColliders(b);
    MarkDirty(b);
}

void PhysicsWorldImpl::AdoptColliders(BodyProxy& b) {
    // Colliders enabled before their rigidbody are static until it arrives.
    scratchColliders.clear();
    b.owner->gameObject()->GetComponentsInChildren<Collider>(scratchColliders);
    for (Collider* col : scratchColliders) {
        ColliderProxy& c = *col->proxy_;
        if (c.place != ColliderPlace::Static && c.place != ColliderPlace::Follower) continue;
        if (c.place == ColliderPlace::Follower && c.body == &b) continue;
        if (BodyAbove(*col) != b.owner) continue;
        DetachCollider(c);
        AttachCollider(c);
    }
    scratchColliders.clear();
}

void PhysicsWorldImpl::DisableBody(BodyProxy& b, bool reattachChildren) {
    DropJointsOf(b);
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
    if (b.listIndex >= 0) {
        const auto i = static_cast<std::size_t>(b.listIndex);
        bodies[i] = bodies.back();
        bodies[i]->listIndex = b.listIndex;
        bodies.pop_back();
        b.listIndex = -1;
        nestedDirty = true;
    }
    if (b.dirty) {
        std::erase(dirtyBodies, &b);
        b.dirty = false;
    }
    // Its colliders either become static (the object stays) or wait for their own OnDisable.
    scratchColliders.clear();
    for (ColliderProxy* c : b.children) scratchColliders.push_back(c->owner);
    for (ColliderProxy* c : b.followers) scratchColliders.push_back(c->owner);
    for (Collider* col : scratchColliders) {
        ColliderProxy& c = *col->proxy_;
        DetachCollider(c);
        if (reattachChildren && col->isActiveAndEnabled() && !col->IsDestroying()) AttachCollider(c);
    }
    scratchColliders.clear();
    b.world = nullptr;
}

void detail::ApplyBodySettings(BodyProxy& b, const btVector3& worldGravity, float dt) {
    const Rigidbody& r = *b.owner;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (r.isKinematic()) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const float mass = std::max(r.mass(), 1e-6f);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(flags);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    const RigidbodyConstraints k = r.constraints();
    const auto factor = [k](RigidbodyConstraints f) { return HasAll(k, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX), factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX), factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    if (r.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(worldGravity);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // The engine damps by (1 - drag * dt) per step; Bullet by (1 - d)^dt.
    const auto damping = [dt](float drag) {
        const float perStep = std::max(0.0f, 1.0f - drag * dt);
        return perStep <= 0.0f ? 1.0f : 1.0f - std::pow(perStep, 1.0f / dt);
    };
    body.setDamping(damping(r.drag()), damping(r.angularDrag()));
    b.dampingStep = dt;
}

void PhysicsWorldImpl::Rebuild(BodyProxy& b) {
    btRigidBody& body = *b.body;
    DropJointsOf(b);
    if (b.inWorld) dynamics.removeRigidBody(&body);
    b.compound.recalculateLocalAabb();
    body.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.placeholder) : &b.compound);
    ApplyBodySettings(b, dynamics.getGravity(), lastStep);
    const Transform* t = b.owner->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    const btTransform pose = BodyFrame(b, p, q);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.lastPosition = p;
    b.lastRotation = q;
    const bool kinematic = b.owner->isKinematic();
    dynamics.addRigidBody(&body, kinematic ? kGroupKinematic : kGroupDynamic, kinematic ? kMaskKinematic : kMaskAll);
    if (!b.owner->isKinematic()) body.activate(true);
    b.inWorld = true;
}

void PhysicsWorldImpl::FlushDirty() {
    // Index loop: nothing here adds to the list, but keep it safe against that.
    for (std::size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyProxy& b = *dirtyBodies[i];
        b.dirty = false;
        if (b.listIndex >= 0) Rebuild(b);
    }
    dirtyBodies.clear();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorldImpl::SyncFromTransforms(float dt) {
    rebuildList.clear();
    // A re-parenting anywhere may have moved a collider under another body, or out from under
    // one, through an ancestor; only then is every chain walked.
    const std::uint64_t parentChanges = owner.world_.parentChanges();
    const bool hierarchyMoved = parentChanges != seenParentChanges;
    seenParentChanges = parentChanges;
    for (BodyProxy* bp : bodies) {
        BodyProxy& b = *bp;
        const Rigidbody& r = *b.owner;
        btRigidBody& body = *b.body;
        if (b.dampingStep != dt) ApplyBodySettings(b, dynamics.getGravity(), dt);
        const Transform* t = r.transform();
        // Children on other objects may move relative to the body (a posed limb); a changed
        // scale rebuilds the shape.
        btTransform toBody;
        bool toBodyKnown = false;
        for (ColliderProxy* c : b.children) {
            const Transform* ct = c->owner->transform();
            if (ct->parent() != c->parent || !SameScale(ct->lossyScale(), c->builtScale) ||
                (hierarchyMoved && BodyMayHaveChanged(*c, b.owner, parentChanges))) {
                rebuildList.push_back(c);
                continue;
            }
            if (c->sameObjectAsBody) continue;
            if (!toBodyKnown) {
                toBody = BodyFrame(b, t->position(), t->rotation()).inverse();
                toBodyKnown = true;
            }
            const btTransform local = toBody * ColliderPose(c->desc, ct->position(), ct->rotation(), c->builtScale);
            const btTransform& current = b.compound.getChildTransform(c->childIndex);
            if (!(local.getOrigin() - current.getOrigin()).fuzzyZero() ||
                std::fabs(local.getRotation().dot(current.getRotation())) < kSameRotationDot) {
                b.compound.updateChildTransform(c->childIndex, local, true);
            }
        }
        if (r.isKinematic()) {
            const Vector3 p = b.moveTargetSet ? b.movePosition : t->position();
            const Quaternion q = b.moveTargetSet ? b.moveRotation : t->rotation();
            body.setWorldTransform(BodyFrame(b, p, q));
            b.lastPosition = p;
            b.lastRotation = q;
            continue;
        }
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!SamePose(p, q, b.lastPosition, b.lastRotation)) {
            // Teleported by someone else (a spawn, an agent, a tween): the body jumps with it.
            const btTransform pose = BodyFrame(b, p, q);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            b.lastPosition = p;
            b.lastRotation = q;
            dynamics.updateSingleAabb(&body);
        }
    }
    // After a re-parenting every standalone collider is looked at; otherwise the followers and
    // the props whose transform listed itself. Either way in list order, the order their moved
    // bounds reach the broadphase in.
    standaloneToLook.clear();
    if (hierarchyMoved) {
        for (std::size_t i = 0; i < standalone.size(); ++i) standaloneToLook.push_back(i);
    } else {
        for (const btCollisionObject* o : dynamics.followers) {
            const auto* c = static_cast<const ColliderProxy*>(static_cast<const PhysicsEntry*>(o->getUserPointer()));
            standaloneToLook.push_back(static_cast<std::size_t>(c->listIndex));
        }
        for (const Transform* t : movedPoses) {
            for (const auto& component : t->gameObject()->components()) {
                const auto* col = dynamic_cast<const Collider*>(component.get());
                if (col == nullptr) continue;
                const ColliderProxy& c = *col->proxy_;
                if (c.world == &owner && c.place == ColliderPlace::Static) {
                    standaloneToLook.push_back(static_cast<std::size_t>(c.listIndex));
                }
            }
        }
        std::sort(standaloneToLook.begin(), standaloneToLook.end());
    }
    for (Transform* t : movedPoses) t->ClearPoseMark();
    movedPoses.clear();
    for (const std::size_t i : standaloneToLook) {
        PoseWatch& watch = standaloneWatch[i];
        if (!hierarchyMoved && watch.seen && watch.transform->worldPoseVersion() == watch.seenVersion) continue;
        ColliderProxy& c = *standalone[i];
        const Transform* t = c.owner->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        watch.seenVersion = t->worldPoseVersion();
        watch.seen = watch.transform == t;
        if (t->parent() != c.parent ||
            (hierarchyMoved && BodyMayHaveChanged(c, c.body != nullptr ? c.body->owner : nullptr, parentChanges))) {
            rebuildList.push_back(&c);
            continue;
        }
        if (c.place == ColliderPlace::Follower) {
            if (!SameScale(t->lossyScale(), c.builtScale)) {
                rebuildList.push_back(&c);
                continue;
            }
            c.object.setWorldTransform(ColliderPose(c.desc, p, q, c.builtScale));
            c.lastPosition = p;
            c.lastRotation = q;
            continue;
        }
        if (!SameScale(t->lossyScale(), c.builtScale)) {
            rebuildList.push_back(&c);
            continue;
        }
        if (SamePose(p, q, c.lastPosition, c.lastRotation)) continue;
        c.object.setWorldTransform(ColliderPose(c.desc, p, q, c.builtScale));
        c.lastPosition = p;
        c.lastRotation = q;
        dynamics.updateSingleAabb(&c.object);
    }
    for (ColliderProxy* c : rebuildList) {
        DetachCollider(*c);
        AttachCollider(*c);
    }
    rebuildList.clear();
    Flush();
}

void PhysicsWorldImpl::RefreshNestedBodies() {
    const std::uint64_t parentChanges = owner.world_.parentChanges();
    if (!nestedDirty && parentChanges == nestedSeenParentChanges) return;
    // With the same bodies, only those with a re-parented transform on their chain are looked at
    // again (pooled effects are re-parented all the time; the chains are walked without lookups).
    const bool everyBody = nestedDirty;
    const std::uint64_t since = nestedSeenParentChanges;
    nestedDirty = false;
    nestedSeenParentChanges = parentChanges;
    nestedBodies.clear();
    // The transforms carrying a body in the world, sorted: a chain is then walked with a search
    // per level instead of a component lookup (a death brings eleven bones in and freezes eleven,
    // and every body of the horde is looked at again).
    bodyTransforms.clear();
    for (const BodyProxy* bp : bodies) bodyTransforms.push_back(bp->owner->transform());
    std::sort(bodyTransforms.begin(), bodyTransforms.end(), std::less<>());
    for (BodyProxy* bp : bodies) {
        // Kinematic bodies are written from their move targets, never from the simulation, so
        // whether one is nested does not matter (it is looked at again when it turns dynamic).
        if (bp->owner->isKinematic()) {
            bp->nested = false;
            continue;
        }
        const Transform* own = bp->owner->transform();
        bool recheck = everyBody;
        for (const Transform* t = own; t != nullptr && !recheck; t = t->parent()) recheck = t->reparentedAt() > since;
        if (recheck) {
            bp->nested = false;
            for (const Transform* t = own->parent(); t != nullptr && !bp->nested; t = t->parent()) {
                bp->nested = std::binary_search(bodyTransforms.begin(), bodyTransforms.end(), t, std::less<>());
            }
            bp->depth = 0;
            for (const Transform* t = own->parent(); t != nullptr; t = t->parent()) ++bp->depth;
        }
        if (bp->nested) nestedBodies.push_back(bp);
    }
    // Parents before children: each write then lands where the simulation put it in one pass.
    std::sort(nestedBodies.begin(), nestedBodies.end(),
              [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
}

void PhysicsWorldImpl::WriteBack() {
    RefreshNestedBodies();
    for (BodyProxy* bp : bodies) {
        BodyProxy& b = *bp;
        Transform* t = b.owner->transform();
        if (b.owner->isKinematic()) {
            if (b.moveTargetSet) {
                t->SetPositionAndRotation(b.movePosition, b.moveRotation);
                b.moveTargetSet = false;
            }
            continue;
        }
        // Bodies below another body are written afterwards, parents first.
        if (b.nested) continue;
        const btRigidBody& body = *b.body;
        if (!body.isActive()) continue;
        const btTransform& w = body.getWorldTransform();
        const Vector3 p = TransformOrigin(b, w);
        const Quaternion q = FromBt(w.getRotation());
        t->SetPositionAndRotation(p, q);
        b.lastPosition = t->position();
        b.lastRotation = t->rotation();
    }
    // A body below another one would be carried along by the write of the one above: written
    // after it (sleeping ones too, their parent may have moved), it ends where the simulation
    // left it.
    for (BodyProxy* bp : nestedBodies) {
        BodyProxy& b = *bp;
        if (b.owner->isKinematic()) continue;
        const btTransform& w = b.body->getWorldTransform();
        const Vector3 p = TransformOrigin(b, w);
        const Quaternion q = FromBt(w.getRotation());
        Transform* t = b.owner->transform();
        t->SetPositionAndRotation(p, q);
        // Read back: the transform holds it relative to its parent, rounding included.
        b.lastPosition = t->position();
        b.lastRotation = t->rotation();
    }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncFromTransforms(impl_->lastStep);
    impl_->dynamics.updateAabbs();
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    PhysicsWorldImpl& w = *impl_;
    w.lastStep = dt;
    w.Flush();
    w.SyncFromTransforms(dt);
    w.SyncJoints();
    w.GuardHinges(dt);
    w.dynamics.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.GatherTouches();
    w.DispatchTouches();
}

}  // namespace Engine
