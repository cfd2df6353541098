// Joints: Bullet constraints between two rigidbodies (or a body and the world), in the simulation
// while both bodies are in the world and out of it whenever either leaves it or is rebuilt. The
// constraint itself is kept until the joint's settings change, so a joint coming back (a pooled
// ragdoll falling again) costs no allocation.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
// Within this of a hinge stop (or about to pass it this step) the stop already holds.
constexpr float kHingeGuard = 8.0f * kDegToRad;
constexpr float kHingeHold = 0.001f;

// A rotation taking `from` onto `to` (both unit length).
btQuaternion Arc(const btVector3& from, const btVector3& to) {
    if (from.dot(to) < -0.9999f) {
        // Half a turn about any axis across `from`.
        btVector3 across = from.cross(btVector3(0, 1, 0));
        if (across.length2() < 1e-6f) across = from.cross(btVector3(0, 0, 1));
        return btQuaternion(across.normalized(), SIMD_PI);
    }
    return shortestArcQuat(from, to);
}

// Bullet's frame of a body: at its centre of mass.
btTransform BodyPose(const Rigidbody* body, const Transform& t) {
    const btQuaternion r = ToBt(t.rotation());
    const Vector3 com = body != nullptr ? body->centerOfMass() : Vector3{};
    return btTransform(r, ToBt(t.position()) + quatRotate(r, ToBt(com)));
}

std::unique_ptr<btTypedConstraint> MakeConstraint(JointKind kind, const JointProxy& j, btRigidBody& a, btRigidBody& b) {
    switch (kind) {
        case JointKind::Point:
            return std::make_unique<btPoint2PointConstraint>(a, b, j.restA.getOrigin(), j.restB.getOrigin());
        case JointKind::Hinge:
            return std::make_unique<btHingeConstraint>(a, b, j.restA, j.restB, false);
        case JointKind::ConeTwist:
            return std::make_unique<btConeTwistConstraint>(a, b, j.restA, j.restB);
    }
    return nullptr;
}

}  // namespace

Joint::Joint() : proxy_(std::make_unique<JointProxy>(*this)) {}

Joint::Joint(const Joint& other)
    : Component(other),
      proxy_(std::make_unique<JointProxy>(*this)),
      connected_(other.connected_),
      kind_(other.kind_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      hingeLow_(other.hingeLow_),
      hingeHigh_(other.hingeHigh_),
      swing1_(other.swing1_),
      swing2_(other.swing2_),
      twist_(other.twist_) {
    // Rest frames are relative, so a copy of a captured joint keeps them.
    proxy_->restA = other.proxy_->restA;
    proxy_->restB = other.proxy_->restB;
    proxy_->restValid = other.proxy_->restValid;
    proxy_->restOnBody = other.proxy_->restOnBody;
}

Joint::~Joint() {
    if (proxy_->world != nullptr) proxy_->world->impl_->DetachJoint(*proxy_);
}

void Joint::OnEnable() {
    if (proxy_->listIndex >= 0) return;
    PhysicsWorld::For(World::Current()).impl_->AttachJoint(*proxy_);
}

void Joint::OnDisable() {
    if (proxy_->world != nullptr) proxy_->world->impl_->DetachJoint(*proxy_);
}

void Joint::Changed() {
    if (proxy_->world != nullptr) {
        proxy_->world->impl_->DropConstraint(*proxy_);
    } else {
        proxy_->constraint.reset();  // out of any world: it was parked, and no longer fits
    }
}

void Joint::SetKind(JointKind kind) {
    kind_ = kind;
    proxy_->restValid = false;
    Changed();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    proxy_->restValid = false;
    Changed();
}

void Joint::SetAnchor(Vector3 localPoint) {
    anchor_ = localPoint;
    proxy_->restValid = false;
    Changed();
}

void Joint::SetAxis(Vector3 localAxis) {
    axis_ = localAxis.sqrMagnitude() > 1e-12f ? localAxis : Vector3{1.0f, 0.0f, 0.0f};
    proxy_->restValid = false;
    Changed();
}

void Joint::SetHingeLimits(float lowDegrees, float highDegrees) {
    hingeLow_ = lowDegrees;
    hingeHigh_ = highDegrees;
    Changed();
}

void Joint::SetConeLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    twist_ = twistDegrees;
    Changed();
}

void Joint::CaptureRestPose() {
    const Transform& own = *transform();
    const btVector3 worldAnchor = ToBt(own.TransformPoint(anchor_));
    const btVector3 worldAxis = ToBt(own.TransformDirection(axis_)).normalized();
    // Bullet twists cones about the frame's x and turns hinges about its z.
    const btVector3 frameAxis = kind_ == JointKind::Hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0);
    const btTransform frame(Arc(frameAxis, worldAxis), worldAnchor);
    proxy_->restA = BodyPose(GetComponent<Rigidbody>(), own).inverse() * frame;
    const Rigidbody* other = connected_.get();
    proxy_->restB = other != nullptr ? BodyPose(other, *other->transform()).inverse() * frame : frame;
    proxy_->restOnBody = other != nullptr;
    proxy_->restValid = true;
    Changed();
}

bool Joint::IsSimulated() const { return proxy_->simulated; }

void Joint::PrebuildConstraint() { PhysicsWorldImpl::PrebuildConstraint(*proxy_); }

void PhysicsWorldImpl::PrebuildConstraint(JointProxy& j) {
    Joint& joint = *j.owner;
    if (j.constraint != nullptr || !j.restValid || joint.IsDestroying()) return;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* other = joint.connected_.get();
    if (own == nullptr || other == own || (j.restOnBody && other == nullptr)) return;
    btRigidBody& b = other != nullptr ? *other->proxy_->body : btTypedConstraint::getFixedBody();
    j.constraint = MakeConstraint(joint.kind_, j, *own->proxy_->body, b);
    j.serialA = own->proxy_->serial;
    j.serialB = other != nullptr ? other->proxy_->serial : 0;
}

float Joint::HingeAngle() const {
    if (kind_ != JointKind::Hinge || !proxy_->simulated) return 0.0f;
    auto& hinge = static_cast<btHingeConstraint&>(*proxy_->constraint);
    return hinge.getHingeAngle() / kDegToRad;
}

// ---------------------------------------------------------------- in the world

void PhysicsWorldImpl::AttachJoint(JointProxy& j) {
    j.world = &owner;
    j.listIndex = static_cast<int>(joints.size());
    joints.push_back(&j);
    ++pendingJoints;
}

void PhysicsWorldImpl::DetachJoint(JointProxy& j) {
    if (j.listIndex < 0) return;
    ParkConstraint(j);
    --pendingJoints;
    const auto i = static_cast<std::size_t>(j.listIndex);
    joints[i] = joints.back();
    joints[i]->listIndex = j.listIndex;
    joints.pop_back();
    j.listIndex = -1;
    j.world = nullptr;
}

void PhysicsWorldImpl::ParkConstraint(JointProxy& j) {
    if (!j.simulated) return;
    dynamics.removeConstraint(j.constraint.get());
    j.simulated = false;
    if (j.listIndex >= 0) ++pendingJoints;
}

void PhysicsWorldImpl::DropConstraint(JointProxy& j) {
    ParkConstraint(j);
    j.constraint.reset();
    j.a = nullptr;
    j.b = nullptr;
    j.serialA = 0;
    j.serialB = 0;
}

void PhysicsWorldImpl::DropJointsOf(const BodyProxy& b) {
    if (joints.size() == static_cast<std::size_t>(pendingJoints)) return;
    // The body leaves or is rebuilt around the same Bullet body, so the constraint still fits it.
    for (JointProxy* j : joints) {
        if (j->simulated && (j->a == &b || j->b == &b)) ParkConstraint(*j);
    }
}

void PhysicsWorldImpl::GuardHinges(float dt) {
    // The solver only holds a hinge stop that is already passed when the step begins, so a limb
    // moving fast (a blast, a fall onto the ground) swings tens of degrees past it within one
    // step and an elbow or knee shows bent the wrong way. A hinge that is at its stop, or would
    // pass it by its present speed, has that stop moved to where it is now: the stop then holds
    // within the step, against contacts too, and gives way as soon as the limb turns back. A
    // hinge so comes to rest up to the guard's width short of its stop, which nobody sees.
    for (JointProxy* j : joints) {
        if (!j->simulated || j->owner->kind_ != JointKind::Hinge) continue;
        auto& hinge = static_cast<btHingeConstraint&>(*j->constraint);
        const btScalar low = j->owner->hingeLow_ * kDegToRad;
        const btScalar high = j->owner->hingeHigh_ * kDegToRad;
        btRigidBody& a = hinge.getRigidBodyA();
        btRigidBody& b = hinge.getRigidBodyB();
        const btTransform nowA = a.getCenterOfMassTransform();
        const btTransform nowB = b.getCenterOfMassTransform();
        btTransform nextA;
        btTransform nextB;
        btTransformUtil::integrateTransform(nowA, a.getLinearVelocity(), a.getAngularVelocity(), dt, nextA);
        btTransformUtil::integrateTransform(nowB, b.getLinearVelocity(), b.getAngularVelocity(), dt, nextB);
        const btScalar now = hinge.getHingeAngle(nowA, nowB);
        const btScalar next = hinge.getHingeAngle(nextA, nextB);
        btScalar lo = low;
        btScalar hi = high;
        if (now <= high && now >= low) {
            if (next > high || now > high - kHingeGuard) hi = std::max(low + kHingeHold, now - kHingeHold);
            if (next < low || now < low + kHingeGuard) lo = std::min(hi - kHingeHold, now + kHingeHold);
        }
        hinge.setLimit(lo, hi);
    }
}

void PhysicsWorldImpl::SyncJoints() {
    if (pendingJoints == 0) return;
    for (JointProxy* j : joints) {
        if (!j->simulated && BuildConstraint(*j)) --pendingJoints;
    }
}

bool PhysicsWorldImpl::BuildConstraint(JointProxy& j) {
    Joint& joint = *j.owner;
    if (joint.IsDestroying()) return false;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (own == nullptr || own->IsDestroying() || !own->proxy_->inWorld || own->proxy_->dirty) return false;
    Rigidbody* other = joint.connected_.get();
    if (other != nullptr && (other->IsDestroying() || !other->proxy_->inWorld || other->proxy_->dirty)) return false;
    if (other == own) return false;
    // A connected body that is gone leaves the joint held to the world where it is now.
    if (!j.restValid || (j.restOnBody && other == nullptr)) joint.CaptureRestPose();

    btRigidBody& a = *own->proxy_->body;
    btRigidBody& b = other != nullptr ? *other->proxy_->body : btTypedConstraint::getFixedBody();
    const std::uint64_t serialA = own->proxy_->serial;
    const std::uint64_t serialB = other != nullptr ? other->proxy_->serial : 0;
    if (j.constraint != nullptr && (j.serialA != serialA || j.serialB != serialB)) j.constraint.reset();
    if (j.constraint == nullptr) j.constraint = MakeConstraint(joint.kind_, j, a, b);
    // The limits as set: the hinge guard narrows a hinge's stops step by step while it is simulated.
    if (joint.kind_ == JointKind::Hinge) {
        static_cast<btHingeConstraint&>(*j.constraint).setLimit(joint.hingeLow_ * kDegToRad, joint.hingeHigh_ * kDegToRad);
    } else if (joint.kind_ == JointKind::ConeTwist) {
        static_cast<btConeTwistConstraint&>(*j.constraint)
            .setLimit(joint.swing1_ * kDegToRad, joint.swing2_ * kDegToRad, joint.twist_ * kDegToRad);
    }
    dynamics.addConstraint(j.constraint.get(), true);
    j.simulated = true;
    j.a = own->proxy_.get();
    j.b = other != nullptr ? other->proxy_.get() : nullptr;
    j.serialA = serialA;
    j.serialB = serialB;
    a.activate(true);
    if (other != nullptr) b.activate(true);
    return true;
}

}  // namespace Engine
