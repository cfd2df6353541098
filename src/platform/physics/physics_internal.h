#pragma once
// Inside the physics seam: the Bullet objects behind colliders and rigidbodies, and the world
// that owns the Bullet pipeline. Only the seam's own .cpp files include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"

namespace Engine::detail {

// Collision filter groups. Statics never pair with statics (their mask leaves their own group
// out), which keeps hundreds of props from costing a pair test each every step.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kMaskAll = btBroadphaseProxy::AllFilter;
inline constexpr int kMaskStatic = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::StaticFilter;
// Kinematic bodies touch nothing that cannot move either (triggers still reach them: those carry
// the sensor bit), so a walking horde makes no pairs with the scenery or with itself.
inline constexpr int kMaskKinematic =
    btBroadphaseProxy::AllFilter & ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a Bullet collision object's user pointer points at.
struct PhysicsEntry {
    enum class Kind : std::uint8_t { Collider, Body } kind;
    explicit PhysicsEntry(Kind k) : kind(k) {}
};

struct BodyProxy;

// Where a collider currently lives.
enum class ColliderPlace : std::uint8_t {
    Detached,  // not in the physics world
    Static,    // a standalone static object
    Follower,  // a standalone trigger that follows its rigidbody's object
    Child,     // one child shape of a rigidbody's compound
};

struct ColliderProxy : PhysicsEntry {
    explicit ColliderProxy(Collider& c) : PhysicsEntry(Kind::Collider), owner(&c) {}

    Collider* owner;
    PhysicsWorld* world = nullptr;     // set while attached
    ColliderPlace place = ColliderPlace::Detached;
    BodyProxy* body = nullptr;         // Child and Follower
    int childIndex = -1;               // Child: index in the body's compound
    int listIndex = -1;                // Static and Follower: index in the world's standalone list
    std::uint32_t id = 0;              // stable while attached (pair tracking)
    std::uint32_t generation = 0;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;          // Static and Follower
    ShapeDesc desc;                    // as built
    Vector3 builtScale{1.0f, 1.0f, 1.0f};
    // Last pose pushed to Bullet (world, of the owner's transform), to notice moves.
    Vector3 lastPosition;
    Quaternion lastRotation;
    bool sameObjectAsBody = true;      // Child: on the rigidbody's own object
    // Parent when attached: a collider moved under another parent may join or leave a body.
    const Transform* parent = nullptr;
    // The world's re-parenting count when the body above was last settled; an ancestor
    // re-parented after it may have moved the collider under another body.
    std::uint64_t settledAt = 0;
};

struct BodyProxy : PhysicsEntry {
    explicit BodyProxy(Rigidbody& r);
    ~BodyProxy();

    Rigidbody* owner;
    // Never reused, unlike the proxy's address: a joint's kept constraint names its bodies by it.
    std::uint64_t serial = 0;
    PhysicsWorld* world = nullptr;     // set while enabled
    btCompoundShape compound{false};
    btSphereShape placeholder{0.05f};  // stands in while the body has no solid collider
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;    // in compound order
    std::vector<ColliderProxy*> followers;   // trigger colliders following this body
    int listIndex = -1;                // index in the world's body list
    bool inWorld = false;
    bool dirty = false;                // shape, kind or filter changed: re-add before use
    bool moveTargetSet = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    // Last pose read from or written to the transform, to notice teleports.
    Vector3 lastPosition;
    Quaternion lastRotation;
    float dampingStep = -1.0f;         // the step the damping was computed for
    // Another rigidbody is above this one (a ragdoll's bone under its parent bone), as found
    // when the world's re-parenting count or body list last changed.
    bool nested = false;
    int depth = 0;                     // transforms above it, to write nested bodies parents first
    // The centre of mass in the body's own space: Bullet's body frame sits there, the
    // transform's origin is `centerOfMass` behind it.
    Vector3 centerOfMass{};
};

// Bullet's frame of a body whose transform stands at (p, q).
[[nodiscard]] inline btTransform BodyFrame(const BodyProxy& b, Vector3 p, Quaternion q) {
    const btQuaternion r = ToBt(q);
    return btTransform(r, ToBt(p) + quatRotate(r, ToBt(b.centerOfMass)));
}
// Where the transform of a body stands when Bullet's frame is `w`.
[[nodiscard]] inline Vector3 TransformOrigin(const BodyProxy& b, const btTransform& w) {
    return FromBt(w.getOrigin() - quatRotate(w.getRotation(), ToBt(b.centerOfMass)));
}

struct JointProxy {
    explicit JointProxy(Joint& j) : owner(&j) {}

    Joint* owner;
    PhysicsWorld* world = nullptr;  // set while enabled
    int listIndex = -1;             // index in the world's joint list
    // Built once and kept while its bodies and settings stay the same: a ragdoll that falls, is
    // put away and falls again adds the same constraints back instead of making new ones.
    std::unique_ptr<btTypedConstraint> constraint;
    bool simulated = false;         // the constraint is in the dynamics world
    BodyProxy* a = nullptr;         // the bodies the constraint was built on (b null: the world)
    BodyProxy* b = nullptr;
    std::uint64_t serialA = 0;      // their serials, which tell a kept constraint still fits
    std::uint64_t serialB = 0;
    // Rest frames: the joint frame in the own body's space and in the connected body's (or the
    // world's) space, taken together so the limits measure from the same pose.
    btTransform restA = btTransform::getIdentity();
    btTransform restB = btTransform::getIdentity();
    bool restValid = false;
    bool restOnBody = false;        // restB is in a connected body's space
};

// A collider's shape measured in world units (its transform's scale applied).
struct ShapeDims {
    btVector3 halfExtents{0, 0, 0};  // box
    float radius = 0.0f;             // sphere, capsule
    float halfSegment = 0.0f;        // capsule: half the distance between the cap centres
    int axis = 1;                    // capsule
};
[[nodiscard]] ShapeDims ComputeDims(const ShapeDesc& desc, Vector3 scale);
// World pose of a collider's shape given its transform's pose and scale.
[[nodiscard]] btTransform ColliderPose(const ShapeDesc& desc, Vector3 position, Quaternion rotation, Vector3 scale);
// Brings a body's mass, kinematic flag, constraints, gravity and damping in line with its component.
void ApplyBodySettings(BodyProxy& b, const btVector3& worldGravity, float dt);

// Shape of a built collider, for exact overlap tests.
struct WorldShape {
    ShapeDesc::Kind kind;
    btTransform pose;      // centre and orientation
    btVector3 halfExtents; // box
    float radius;          // sphere, capsule
    float halfSegment;     // capsule: half the distance between the cap centres
    int axis;              // capsule
};

// Decides which broadphase pairs are worth a narrowphase test: the default group rule, then
// the engine's: nothing with collisions off, nothing within one body, nothing between ignored
// layers, anything with a dynamic body, triggers with anything that has a rigidbody.
struct PairFilter final : btOverlapFilterCallback {
    const std::uint32_t* ignoreMatrix = nullptr;  // bit b of row a: layers a and b do not touch
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A touching pair of colliders after a step (ids sorted so a < b).
struct TouchPair {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
    btVector3 point;      // on b
    btVector3 normalOnB;  // from b toward a
    [[nodiscard]] bool SameAs(const TouchPair& o) const { return a == o.a && b == o.b; }
    [[nodiscard]] bool operator<(const TouchPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct TouchEvent {
    TouchPair pair;
    std::uint32_t generationA = 0;
    std::uint32_t generationB = 0;
    bool enter = false;
};

// Bullet's world with a cheaper bounds refresh before each step. Bullet looks at every object
// to find the active ones; here only those that can be active are looked at (bodies that are not
// static, and the triggers that follow them), in Bullet's own order, so a stage's hundreds of
// resting props cost nothing a step (they are refreshed one by one when they move).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
    void updateAabbs() override;

    std::vector<btCollisionObject*> followers;  // kinematic triggers riding on a body

private:
    std::vector<btCollisionObject*> movers;     // scratch
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // Membership (called by the components).
    void AttachCollider(ColliderProxy& c);
    void DetachCollider(ColliderProxy& c);
    void EnableBody(BodyProxy& b);
    // `reattachChildren`: the body goes but its object stays active, so its colliders become static.
    void DisableBody(BodyProxy& b, bool reattachChildren);
    void MarkDirty(BodyProxy& b);
    void AttachJoint(JointProxy& j);
    void DetachJoint(JointProxy& j);
    // Takes every constraint on the body out of the simulation (rebuilt by SyncJoints).
    void DropJointsOf(const BodyProxy& b);
    void DropConstraint(JointProxy& j);
    // Takes the constraint out of the simulation but keeps it for the next build.
    void ParkConstraint(JointProxy& j);
    // Builds the constraints of joints whose bodies are both in the world.
    void SyncJoints();
    // Before a step of `dt`: hinge stops that a limb is at or about to pass hold within the step.
    void GuardHinges(float dt);
    [[nodiscard]] bool BuildConstraint(JointProxy& j);
    // Makes a joint's constraint on its bodies without adding it to any world.
    static void PrebuildConstraint(JointProxy& j);
    // Brings dirty bodies up to date (before a step or a query).
    void Flush() {
        if (!dirtyBodies.empty()) FlushDirty();
    }
    void FlushDirty();

    // Stepping.
    void SyncFromTransforms(float dt);
    void WriteBack();
    void RefreshNestedBodies();
    void GatherTouches();
    void DispatchTouches();

    // Helpers.
    [[nodiscard]] ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) const;
    [[nodiscard]] ColliderProxy* Live(std::uint32_t id, std::uint32_t generation) const;
    [[nodiscard]] bool ShapeOf(const ColliderProxy& c, WorldShape& out) const;
    void BuildShape(ColliderProxy& c, Vector3 scale);
    void Rebuild(BodyProxy& b);
    void AdoptColliders(BodyProxy& b);
    std::uint32_t AllocateId(ColliderProxy& c);
    void ReleaseId(ColliderProxy& c);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    std::uint32_t ignoreMatrix[32] = {};
    float lastStep = 0.02f;

    std::vector<BodyProxy*> bodies;             // enabled rigidbodies
    std::vector<ColliderProxy*> standalone;     // Static and Follower colliders
    // Beside `standalone`, in the same order: each one's transform and its pose version when
    // last mirrored, so one looked at that has not changed since costs a comparison.
    struct PoseWatch {
        const Transform* transform = nullptr;
        std::uint32_t seenVersion = 0;
        bool seen = false;
    };
    std::vector<PoseWatch> standaloneWatch;
    // The transforms of static colliders that changed since the last step (they list
    // themselves), so a step looks at those and the followers instead of every prop.
    std::vector<Transform*> movedPoses;
    std::vector<std::size_t> standaloneToLook;  // scratch: indices in `standalone`, in order
    std::vector<BodyProxy*> dirtyBodies;
    std::vector<JointProxy*> joints;            // enabled joints
    int pendingJoints = 0;                      // enabled joints without a constraint
    struct Slot {
        ColliderProxy* proxy = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;                    // by collider id (0 unused)
    std::vector<std::uint32_t> freeIds;
    std::vector<TouchPair> touching;            // after the last step, sorted
    std::vector<TouchPair> scratchPairs;
    std::vector<TouchEvent> events;
    std::vector<Collider*> scratchColliders;
    std::vector<ColliderProxy*> rebuildList;
    std::uint64_t seenParentChanges = 0;  // the world's re-parenting count at the last sync
    // Bodies with another rigidbody above them, refreshed when bodies come or go or anything is
    // re-parented; their write-back must not be undone by an ancestor's written after them.
    std::vector<BodyProxy*> nestedBodies;
    std::vector<const Transform*> bodyTransforms;  // scratch of RefreshNestedBodies
    std::uint64_t nestedSeenParentChanges = 0;
    bool nestedDirty = true;
    bool dispatching = false;
};

// Exact tests used by overlaps and by the "starts inside" rule of casts.
[[nodiscard]] float SquaredDistanceToShape(const WorldShape& shape, const btVector3& point);

// Where the segment from..to first enters the shape from outside: the fraction of its length and
// the outward normal in world space. False when it misses or starts inside. Exact, unlike Bullet's
// iterative convex ray cast, which is centimetres off on stage-sized boxes.
[[nodiscard]] bool SegmentEntry(const WorldShape& shape, const btVector3& from, const btVector3& to, float& fraction,
                                btVector3& normal);

}  // namespace Engine::detail
