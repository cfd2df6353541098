// Scene queries: rays, sphere sweeps and sphere overlaps, with layer masks and trigger rules.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {

// Rays longer than this are cut here (an "infinite" ray in a stage is a long one).
constexpr float kLongestRay = 100000.0f;

// Works at two levels: AcceptsObject lets Bullet skip whole collision objects early, and
// AcceptsCollider decides on the single collider once a hit has been traced back to it.
struct QueryFilter {
    LayerMask mask;
    bool hitTriggers;

    // An object with no user pointer belongs to no collider or body here and is turned down, which
    // also means code that runs after a true result may use that pointer unchecked.
    [[nodiscard]] bool AcceptsObject(const btCollisionObject* object) const {
        const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
        if (entry == nullptr) return false;
        if (entry->kind == PhysicsEntry::Kind::Body) {
            const auto* b = static_cast<const BodyProxy*>(entry);
            if (!b->owner->detectCollisions()) return false;
            // A body none of whose colliders the query takes (a monster's capsule or a ragdoll's
            // limb under a mask without their layers) is skipped before its narrowphase test,
            // which would only find hits that are then turned down one by one.
            for (const ColliderProxy* c : b->children) {
                if (AcceptsCollider(*c)) return true;
            }
            return false;
        }
        // An entry that is not a body is a collider that is its own collision object, so the
        // collider rules alone decide.
        return AcceptsCollider(*static_cast<const ColliderProxy*>(entry));
    }
    // A collider passes when it is not an unwanted trigger, its own game object's layer is in the
    // mask, and its body, if it has one, detects collisions. The layer is the collider's and not
    // the body's, so one body can pass with some colliders and fail with others.
    [[nodiscard]] bool AcceptsCollider(const ColliderProxy& c) const {
        if (c.owner->isTrigger() && !hitTriggers) return false;
        if (!MaskHas(mask, c.owner->gameObject()->layer())) return false;
        // Asked again here although AcceptsObject checks it for bodies, because Overlap::Test
        // reaches this rule without going through AcceptsObject.
        return c.body == nullptr || c.body->owner->detectCollisions();
    }
};

// Turns a result in Bullet's types into the caller's hit. The normal must already be in world
// space, and the distance in world units, not as a fraction of the cast.
void Fill(RaycastHit& hit, const ColliderProxy& c, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = FromBt(point);
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    hit.normal = FromBt(normal.length2() > 0.0f ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = c.owner;
    hit.rigidbody = c.body != nullptr ? c.body->owner : nullptr;
    // A collider that belongs to a body reports the body's transform; only one without a body
    // reports its own.
    hit.transform = hit.rigidbody != nullptr ? hit.rigidbody->transform() : c.owner->transform();
}

// For a compound shape Bullet puts the child's index in m_triangleIndex. With no shape info the
// result is -1, which Resolve treats as "no child known".
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info != nullptr ? info->m_triangleIndex : -1; }

// The closest ray hit that passes the filter and does not start inside its collider.
// Bullet finds which collider the ray meets; where it meets it is worked out exactly from the
// collider's shape (Bullet's own answer drifts by centimetres on long boxes such as the ground).
// False when the ray starts inside the collider or only grazes it.
bool ExactRayHit(const PhysicsWorldImpl& world, const ColliderProxy& c, const btVector3& from, const btVector3& to,
                 const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace, float& fraction, btVector3& normal) {
    WorldShape shape;
    if (world.ShapeOf(c, shape)) {
        // The limit is a squared distance, so 1e-12 means within 0.000001 units of the shape. A
        // start on the surface therefore counts as inside and gives no hit.
        if (SquaredDistanceToShape(shape, from) <= 1e-12f) return false;
        return SegmentEntry(shape, from, to, fraction, normal);
    }
    // Reached when ShapeOf gives no exact shape: Bullet's fraction and normal are used, and the
    // inside test above does not apply.
    fraction = r.m_hitFraction;
    // A normal given in the object's local space is turned by the object's rotation; the basis has
    // no translation, which a direction must not pick up.
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return true;
}

// A ray query over the colliders its filter accepts, meeting each at its exact shape.
struct FilteredRay : btCollisionWorld::RayResultCallback {
    FilteredRay(const PhysicsWorldImpl& w, QueryFilter f, const btVector3& from, const btVector3& to)
        : world(w), filter(f), origin(from), target(to) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    btVector3 origin;
    btVector3 target;

    // Bullet asks this before its narrowphase test. The order of the two checks matters: MayMeet
    // reads the user pointer without a null check and relies on AcceptsObject having refused
    // objects that lack one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.AcceptsObject(object) && MayMeet(*object);
    }

protected:
    // Whether Bullet's convex ray test of the object could change the answer: only when one of
    // its accepted colliders is met exactly, nearer than the nearest hit so far. Most of what a
    // long ray's bounds pass (the ground under it, props behind the first hit) is not, and
    // Bullet's iterative test is the larger part of a ray's cost; an object it is skipped for
    // would have been turned down by Meet afterwards anyway.
    [[nodiscard]] bool MayMeet(const btCollisionObject& object) const {
        const auto* entry = static_cast<const PhysicsEntry*>(object.getUserPointer());
        if (entry->kind == PhysicsEntry::Kind::Collider) return MayMeet(*static_cast<const ColliderProxy*>(entry));
        // One child that may be met is enough to let the whole body through; Meet later sorts out
        // which child each hit belongs to.
        for (const ColliderProxy* c : static_cast<const BodyProxy*>(entry)->children) {
            if (MayMeet(*c)) return true;
        }
        return false;
    }
    [[nodiscard]] bool MayMeet(const ColliderProxy& c) const {
        if (!filter.AcceptsCollider(c)) return false;
        WorldShape shape;
        if (!world.ShapeOf(c, shape)) return true;  // Bullet's answer is the one used
        float fraction = 0.0f;
        btVector3 normal;
        // These are the same two tests, with the same tolerance, as in ExactRayHit. They must stay
        // in step, or objects would be skipped here that Meet would have accepted.
        if (SquaredDistanceToShape(shape, origin) <= 1e-12f || !SegmentEntry(shape, origin, target, fraction, normal)) {
            return false;
        }
        // m_closestHitFraction starts at 1 and falls as ClosestRay records hits. After a hit at
        // 0.2, an object entered at 0.5 is skipped, while one entered at 0.1 still goes to Bullet.
        return keepsEveryHit || fraction < m_closestHitFraction;
    }
    // Set by AllRay, for which a farther hit is as welcome as a near one; it switches off the
    // nearest-so-far comparison in MayMeet.
    bool keepsEveryHit = false;

    // The accepted collider `r` meets, with where along the ray and its normal; nullptr when the
    // filter turns it down or the ray starts inside it or only grazes it.
    const ColliderProxy* Meet(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace, float& fraction,
                              btVector3& normal) const {
        // Bullet names only the collision object and perhaps a child index; a hit that cannot be
        // tied to one collider is dropped.
        const ColliderProxy* c = world.Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (c == nullptr || !filter.AcceptsCollider(*c)) return nullptr;
        return ExactRayHit(world, *c, origin, target, r, normalInWorldSpace, fraction, normal) ? c : nullptr;
    }
};

// Keeps the nearest exact hit. The value returned to Bullet becomes the new limit of its search,
// so each accepted hit shortens the rest of the ray.
struct ClosestRay final : FilteredRay {
    using FilteredRay::FilteredRay;
    const ColliderProxy* best = nullptr;
    btVector3 normal{0, 0, 0};

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        float fraction = 0.0f;
        btVector3 n;
        const ColliderProxy* c = Meet(r, normalInWorldSpace, fraction, n);
        // Compares the exact fraction rather than Bullet's, as the two can differ. Returning the
        // current limit leaves the search as it was, and on a tie the first hit found stays.
        if (c == nullptr || fraction >= m_closestHitFraction) return m_closestHitFraction;
        // Read by Bullet, by MayMeet for the objects still to come, and by Raycast for the final
        // point and distance.
        m_closestHitFraction = fraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = n;
        return fraction;
    }
};

// Every ray hit that passes the filter, written to a span (and counted beyond it).
struct AllRay final : FilteredRay {
    AllRay(const PhysicsWorldImpl& w, QueryFilter f, const btVector3& from, const btVector3& to, std::span<RaycastHit> out)
        : FilteredRay(w, f, from, to), results(out) {
        // Without this a collider entered at exactly fraction 1 would fail the `<` in MayMeet, as
        // the limit here stays at 1.
        keepsEveryHit = true;
    }
    std::span<RaycastHit> results;
    // Goes up only when a slot is written, so it is also the index of the next free slot and
    // cannot pass results.size().
    int count = 0;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        float fraction = 0.0f;
        btVector3 n;
        const ColliderProxy* c = Meet(r, normalInWorldSpace, fraction, n);
        if (c == nullptr) return m_closestHitFraction;
        RaycastHit hit;
        // The fraction covers the whole segment: on a ray 20 units long, 0.25 gives a distance of
        // 5. Hits are stored in the order Bullet reports them, not sorted by distance.
        Fill(hit, *c, origin.lerp(target, fraction), n, fraction * (target - origin).length());
        if (static_cast<std::size_t>(count) >= results.size()) return m_closestHitFraction;
        results[static_cast<std::size_t>(count++)] = hit;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep the whole length
    }
};

// The nearest sphere sweep hit. Unlike the ray queries it takes fraction, point and normal from
// Bullet, and uses the exact shape only to rule out colliders overlapped at the start.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsWorldImpl& w, QueryFilter f, const btVector3& from, float r)
        : world(w), filter(f), origin(from), radiusSq(r * r) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    btVector3 origin;
    float radiusSq;
    const ColliderProxy* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ColliderProxy* c = world.Resolve(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        // Farther or equal hits are dropped before the shape is worked out, which spares the
        // distance test for them.
        if (c == nullptr || !filter.AcceptsCollider(*c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Colliders the sphere already overlaps where it starts are not reported.
        WorldShape shape;
        // Touching counts as overlapping: with radius 0.5, a collider whose nearest point is
        // exactly 0.5 away gives 0.25 <= 0.25 and is left out. A collider without an exact shape
        // skips this test and keeps its hit.
        if (world.ShapeOf(*c, shape) && SquaredDistanceToShape(shape, origin) <= radiusSq) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = c;
        point = r.m_hitPointLocal;  // Bullet reports this one in world space
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The broadphase hands over each object whose bounds meet the sphere's box, and Test then measures
// the true distance to each of its colliders. No Bullet narrowphase is involved.
struct Overlap final : btBroadphaseAabbCallback {
    Overlap(const PhysicsWorldImpl& w, QueryFilter f, const btVector3& c, float r, std::span<Collider*> out)
        : world(w), filter(f), center(c), radiusSq(r * r), results(out) {}
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    btVector3 center;
    float radiusSq;
    std::span<Collider*> results;
    int written = 0;
    // Counts matches whether or not they fit in the span, while `written` stops at its size;
    // OverlapSphereCount needs the first and OverlapSphereNonAlloc the second.
    int total = 0;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
        if (entry == nullptr) return true;
        if (entry->kind == PhysicsEntry::Kind::Body) {
            const auto* b = static_cast<const BodyProxy*>(entry);
            if (!b->owner->detectCollisions()) return true;
            // Children are tested one by one, so a body with three colliders inside the sphere
            // gives three results, not one.
            for (const ColliderProxy* c : b->children) Test(*c);
        } else {
            Test(*static_cast<const ColliderProxy*>(entry));
        }
        // Each path returns true so that the broadphase walk goes on, even once the span is full,
        // and the total stays complete.
        return true;
    }
    void Test(const ColliderProxy& c) {
        if (!filter.AcceptsCollider(c)) return;
        WorldShape shape;
        // The limit is inclusive, so a collider that just touches the sphere counts. One without
        // an exact shape cannot be measured and is not reported.
        if (!world.ShapeOf(c, shape) || SquaredDistanceToShape(shape, center) > radiusSq) return;
        if (static_cast<std::size_t>(written) < results.size()) results[static_cast<std::size_t>(written++)] = c.owner;
        ++total;
    }
};

}  // namespace

// Finds the collider behind a Bullet hit. The child index is used directly on the body's
// `children`, so that list must keep the same order as the children of the body's compound shape.
ColliderProxy* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int childIndex) const {
    auto* entry = static_cast<PhysicsEntry*>(object->getUserPointer());
    if (entry == nullptr) return nullptr;
    if (entry->kind == PhysicsEntry::Kind::Collider) return static_cast<ColliderProxy*>(entry);
    auto* b = static_cast<BodyProxy*>(entry);
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children.size()) {
        return b->children[static_cast<std::size_t>(childIndex)];
    }
    // Without a usable index the answer is clear only when the body has a single collider.
    // Otherwise nullptr is returned, and the callers drop the hit rather than pick a collider at
    // random.
    return b->children.size() == 1 ? b->children.front() : nullptr;
}

namespace {

// Collide gives true, UseGlobal follows the world's setting, and any other value leaves triggers
// out.
bool TriggersFor(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers());
}

// Normalised direction and a usable length, or false for a degenerate cast.
bool CastLine(Vector3 direction, float maxDistance, Vector3& unit, float& length) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(maxDistance > 0.0f)) return false;
    unit = direction.normalized();
    if (unit.sqrMagnitude() == 0.0f) return false;
    // An infinite maxDistance becomes 100000 here; multiplied into the direction as it stands, it
    // would give end points that are infinite or NaN.
    length = std::min(maxDistance, kLongestRay);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0.0f;
    if (!CastLine(direction, maxDistance, unit, length)) return false;
    // With autoSyncTransforms_ off, the query runs without this sync, and calling SyncTransforms
    // beforehand is up to the caller. Flush runs either way, after the sync and before Bullet is
    // asked.
    if (autoSyncTransforms_) SyncTransforms();
    impl_->Flush();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    ClosestRay cb(*impl_, QueryFilter{mask, TriggersFor(*this, triggers)}, from, to);
    impl_->dynamics.rayTest(from, to, cb);
    if (cb.best == nullptr) return false;
    // The caller may pass nullptr to learn only whether something was hit. On a miss the hit is
    // left untouched. The distance uses the clipped length: fraction 0.3 of 50 units gives 15.
    if (hit != nullptr) Fill(*hit, *cb.best, from.lerp(to, cb.m_closestHitFraction), cb.normal, cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                                  LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0.0f;
    if (!CastLine(direction, maxDistance, unit, length)) return 0;
    if (autoSyncTransforms_) SyncTransforms();
    impl_->Flush();
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    AllRay cb(*impl_, QueryFilter{mask, TriggersFor(*this, triggers)}, from, to, results);
    impl_->dynamics.rayTest(from, to, cb);
    // A result equal to results.size() may mean that further hits did not fit; RaycastAll relies
    // on this.
    return std::min(cb.count, static_cast<int>(results.size()));
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0.0f;
    // The radius must be above zero, and NaN fails the negated test as well. OverlapSphereNonAlloc
    // differs in that it takes a radius of zero.
    if (!CastLine(direction, maxDistance, unit, length) || !(radius > 0.0f)) return false;
    if (autoSyncTransforms_) SyncTransforms();
    impl_->Flush();
    const btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    // A sphere looks the same however it is turned, so both ends of the sweep use the identity
    // rotation.
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    ClosestSweep cb(*impl_, QueryFilter{mask, TriggersFor(*this, triggers)}, from, radius);
    impl_->dynamics.convexSweepTest(&sphere, start, end, cb, 0.0f);
    if (cb.best == nullptr) return false;
    // The distance is how far the sphere's centre travels before contact, not how far the contact
    // point is from the origin: fraction 0.4 of a 10 unit cast gives 4, whatever the radius.
    if (hit != nullptr) Fill(*hit, *cb.best, cb.point, cb.normal, cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, LayerMask mask,
                                        QueryTriggerInteraction triggers) {
    // Zero is allowed and asks which colliders contain or touch the point; negative and NaN radii
    // find nothing.
    if (!(radius >= 0.0f)) return 0;
    if (autoSyncTransforms_) SyncTransforms();
    impl_->Flush();
    const btVector3 c = ToBt(position), r(radius, radius, radius);
    Overlap cb(*impl_, QueryFilter{mask, TriggersFor(*this, triggers)}, c, radius, results);
    // The box around the sphere is only a first cut. With radius 2 at the origin, a collider whose
    // nearest point is (1.9, 1.9, 0) meets the box, but its squared distance of 7.22 is above 4,
    // so Test drops it.
    impl_->broadphase.aabbTest(c - r, c + r, cb);
    return cb.written;
}

int PhysicsWorld::OverlapSphereCount(Vector3 position, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f)) return 0;
    if (autoSyncTransforms_) SyncTransforms();
    impl_->Flush();
    const btVector3 c = ToBt(position), r(radius, radius, radius);
    // The empty span means nothing is ever written, while `total` still counts each match.
    Overlap cb(*impl_, QueryFilter{mask, TriggersFor(*this, triggers)}, c, radius, {});
    impl_->broadphase.aabbTest(c - r, c + r, cb);
    return cb.total;
}

// ---------------------------------------------------------------- the static calls

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

// Passing nullptr skips filling in a hit; the query itself is the same.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(ray.origin, ray.direction, &hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld& w = PhysicsWorld::Current();
    // A full buffer may mean more hits: try again with room for twice as many.
    int capacity = 8;
    while (true) {
        out.resize(static_cast<std::size_t>(capacity));
        const int n = w.RaycastNonAlloc(origin, direction, out, maxDistance, mask, triggers);
        // Only a buffer with room left proves that nothing was cut off. With exactly 8 hits the
        // first pass is full, so a second pass with 16 slots runs, returns 8, and the vector is
        // trimmed to 8.
        if (n < capacity) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
        // Each retry repeats the whole query and overwrites the earlier results from the start, so
        // nothing is stored twice.
        capacity *= 2;
    }
}

int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastNonAlloc(origin, direction, results, maxDistance, mask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = PhysicsWorld::Current();
    // The first query only counts, and the second fills a vector of that size. Both must get the
    // same position, radius, mask and trigger rule, or the size would not match the matches.
    std::vector<Collider*> out(static_cast<std::size_t>(w.OverlapSphereCount(position, radius, mask, triggers)));
    const int n = w.OverlapSphereNonAlloc(position, radius, out, mask, triggers);
    // Trims the vector to what the second query wrote, so no unused null pointers are left at the
    // end.
    out.resize(static_cast<std::size_t>(n));
    return out;
}

int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapSphereNonAlloc(position, radius, results, mask, triggers);
}

// This and the calls below act on whichever world is current at the time of the call; no setting
// is held here.
Vector3 gravity() { return PhysicsWorld::Current().gravity(); }
void SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers(); }
void SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().SetQueriesHitTriggers(value); }
bool autoSyncTransforms() { return PhysicsWorld::Current().autoSyncTransforms(); }
void SetAutoSyncTransforms(bool value) { PhysicsWorld::Current().SetAutoSyncTransforms(value); }
void SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) { return PhysicsWorld::Current().GetIgnoreLayerCollision(layerA, layerB); }

}  // namespace Physics

}  // namespace Engine
