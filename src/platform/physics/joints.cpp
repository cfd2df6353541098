// Joints: Bullet constraints between two rigidbodies (or a body and the world), built when both
// bodies are in the world and dropped whenever either leaves it or is rebuilt.
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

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
    if (proxy_->world != nullptr) proxy_->world->impl_->DropConstraint(*proxy_);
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

bool Joint::IsSimulated() const { return proxy_->constraint != nullptr; }

float Joint::HingeAngle() const {
    if (kind_ != JointKind::Hinge || proxy_->constraint == nullptr) return 0.0f;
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
    DropConstraint(j);
    --pendingJoints;
    const auto i = static_cast<std::size_t>(j.listIndex);
    joints[i] = joints.back();
    joints[i]->listIndex = j.listIndex;
    joints.pop_back();
    j.listIndex = -1;
    j.world = nullptr;
}

void PhysicsWorldImpl::DropConstraint(JointProxy& j) {
    if (j.constraint == nullptr) return;
    dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = nullptr;
    j.b = nullptr;
    if (j.listIndex >= 0) ++pendingJoints;
}

void PhysicsWorldImpl::DropJointsOf(const BodyProxy& b) {
    if (joints.size() == static_cast<std::size_t>(pendingJoints)) return;
    for (JointProxy* j : joints) {
        if (j->constraint != nullptr && (j->a == &b || j->b == &b)) DropConstraint(*j);
    }
}

void PhysicsWorldImpl::SyncJoints() {
    if (pendingJoints == 0) return;
    for (JointProxy* j : joints) {
        if (j->constraint == nullptr && BuildConstraint(*j)) --pendingJoints;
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
    switch (joint.kind_) {
        case JointKind::Point:
            j.constraint = std::make_unique<btPoint2PointConstraint>(a, b, j.restA.getOrigin(), j.restB.getOrigin());
            break;
        case JointKind::Hinge: {
            auto hinge = std::make_unique<btHingeConstraint>(a, b, j.restA, j.restB, false);
            hinge->setLimit(joint.hingeLow_ * kDegToRad, joint.hingeHigh_ * kDegToRad);
            j.constraint = std::move(hinge);
            break;
        }
        case JointKind::ConeTwist: {
            auto cone = std::make_unique<btConeTwistConstraint>(a, b, j.restA, j.restB);
            cone->setLimit(joint.swing1_ * kDegToRad, joint.swing2_ * kDegToRad, joint.twist_ * kDegToRad);
            j.constraint = std::move(cone);
            break;
        }
    }
    dynamics.addConstraint(j.constraint.get(), true);
    j.a = own->proxy_.get();
    j.b = other != nullptr ? other->proxy_.get() : nullptr;
    a.activate(true);
    if (other != nullptr) b.activate(true);
    return true;
}

}  // namespace Engine
