#include "monsters/health/regdoll_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Transform;
using Engine::Vector3;

struct BoneShape {
    float mass;
    float radius;  // as a share of the body's height
};

Engine::Rigidbody* AddBody(Transform& bone, float mass) {
    auto* body = bone.gameObject()->AddComponent<Engine::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(0.1f);
    body->SetAngularDrag(0.8f);
    return body;
}

// A capsule from the bone to `end` (a point in the bone's space), along its longest axis.
void AddLimb(Transform& bone, Vector3 end, float radius) {
    const float ax = std::fabs(end.x);
    const float ay = std::fabs(end.y);
    const float az = std::fabs(end.z);
    const int axis = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
    const float length = end.magnitude();
    auto* capsule = bone.gameObject()->AddComponent<Engine::CapsuleCollider>();
    capsule->SetDirection(axis);
    capsule->SetRadius(radius);
    capsule->SetHeight(std::max(length, radius * 2.0f));
    capsule->SetCenter(end * 0.5f);
    // The limb's weight half way along it, so it swings from its joint.
    if (auto* body = bone.gameObject()->GetComponent<Engine::Rigidbody>()) body->SetCenterOfMass(end * 0.5f);
}

Engine::Joint* AddJoint(Transform& bone, Engine::Rigidbody* to, Engine::JointKind kind, Vector3 axis) {
    auto* joint = bone.gameObject()->AddComponent<Engine::Joint>();
    joint->SetKind(kind);
    joint->SetAxis(axis);
    joint->SetConnectedBody(to);
    return joint;
}

// Room for a whole ragdoll's parts from the start, so not even the first freeze allocates.
template <class T>
std::vector<T*> Reserved() {
    std::vector<T*> v;
    v.reserve(4 * RegdollBuilder::kBodiesPerRegdoll);
    return v;
}

Vector3 Below(const Transform* child) {
    return child != nullptr ? child->localPosition() : Vector3{0.0f, -0.2f, 0.0f};
}

}  // namespace

void RegdollBuilder::Rig(const Engine::BodyRig& rig) {
    if (rig.root == nullptr || rig.hips == nullptr || rig.chest == nullptr || rig.head == nullptr) return;
    // The body's height sets the bone thicknesses (hips stand at 0.47 of it).
    const float h = std::max(0.5f, rig.hips->localPosition().y / 0.47f);
    rig.root->transform()->ForEachDepthFirst([](Transform& t) { t.gameObject()->SetLayer(Engine::Layers::Regdoll); });
    // Bones of one body overlap at the hips and shoulders, and the joints already keep them
    // apart; letting them push each other only makes the body shiver through the floor. Bodies
    // of different monsters pass through each other too, which a falling crowd never shows.
    Engine::Physics::IgnoreLayerCollision(Engine::Layers::Regdoll, Engine::Layers::Regdoll, true);

    using Engine::JointKind;
    Engine::Rigidbody* hips = AddBody(*rig.hips, 3.0f);
    {
        const float half = rig.leftUpperLeg != nullptr ? std::fabs(rig.leftUpperLeg->localPosition().x) : 0.08f * h;
        auto* capsule = rig.hips->gameObject()->AddComponent<Engine::CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.06f * h);
        capsule->SetHeight(std::max(half * 2.0f + 0.12f * h, 0.12f * h));
        capsule->SetCenter({0.0f, 0.02f * h, 0.0f});
        hips->SetCenterOfMass({0.0f, 0.02f * h, 0.0f});
    }
    Engine::Rigidbody* chest = AddBody(*rig.chest, 3.0f);
    AddLimb(*rig.chest, Below(rig.neck), 0.08f * h);
    Engine::Joint* spine = AddJoint(*rig.chest, hips, JointKind::ConeTwist, {0, 1, 0});
    spine->SetConeLimits(25.0f, 25.0f, 15.0f);

    AddBody(*rig.head, 1.0f);
    {
        auto* sphere = rig.head->gameObject()->AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(0.065f * h);
        sphere->SetCenter({0.0f, 0.065f * h, 0.0f});
        rig.head->gameObject()->GetComponent<Engine::Rigidbody>()->SetCenterOfMass({0.0f, 0.065f * h, 0.0f});
    }
    AddJoint(*rig.head, chest, JointKind::ConeTwist, {0, 1, 0})->SetConeLimits(35.0f, 35.0f, 30.0f);

    const auto arm = [&](Transform* upper, Transform* lower, Transform* hand) {
        if (upper == nullptr || lower == nullptr) return;
        Engine::Rigidbody* up = AddBody(*upper, 1.0f);
        AddLimb(*upper, Below(lower), 0.03f * h);
        AddJoint(*upper, chest, JointKind::ConeTwist, {0, -1, 0})->SetConeLimits(70.0f, 70.0f, 30.0f);
        AddBody(*lower, 0.8f);
        AddLimb(*lower, Below(hand) * 1.3f, 0.028f * h);
        // Elbows fold forward only (a forward bend turns the lower arm negatively about x).
        AddJoint(*lower, up, JointKind::Hinge, {1, 0, 0})->SetHingeLimits(-110.0f, 5.0f);
    };
    arm(rig.leftUpperArm, rig.leftLowerArm, rig.leftHand);
    arm(rig.rightUpperArm, rig.rightLowerArm, rig.rightHand);

    const auto leg = [&](Transform* upper, Transform* lower, Transform* foot) {
        if (upper == nullptr || lower == nullptr) return;
        Engine::Rigidbody* up = AddBody(*upper, 1.5f);
        AddLimb(*upper, Below(lower), 0.045f * h);
        AddJoint(*upper, hips, JointKind::ConeTwist, {0, -1, 0})->SetConeLimits(50.0f, 30.0f, 15.0f);
        AddBody(*lower, 1.0f);
        AddLimb(*lower, Below(foot), 0.038f * h);
        // Knees fold backwards only.
        AddJoint(*lower, up, JointKind::Hinge, {1, 0, 0})->SetHingeLimits(-5.0f, 120.0f);
    };
    leg(rig.leftUpperLeg, rig.leftLowerLeg, rig.leftFoot);
    leg(rig.rightUpperLeg, rig.rightLowerLeg, rig.rightFoot);

    // The rest frames come from the pose as built, before any pose is copied onto the bones (and
    // after the centres of mass are set: the frames are held relative to them).
    std::vector<Engine::Joint*> joints;
    rig.root->GetComponentsInChildren<Engine::Joint>(joints, true);
    for (Engine::Joint* j : joints) j->CaptureRestPose();
}

Engine::BodyRig RegdollBuilder::Build(const Engine::BodySpec& look, std::string name, Engine::Transform* parent,
                                      Engine::MaterialPtr material) {
    Engine::BodyRig rig = Engine::BodyBuilder::Build(look, std::move(name), parent, std::move(material));
    if (rig.root == nullptr) return rig;
    Rig(rig);
    rig.root->SetActive(false);
    return rig;
}

// ---------------------------------------------------------------- the budget

RegdollBudget& RegdollBudget::Current() {
    Engine::World& world = Engine::World::Current();
    if (RegdollBudget* existing = world.FindService<RegdollBudget>()) return *existing;
    return world.AddService(std::make_unique<RegdollBudget>());
}

void RegdollBudget::SetLimit(int limit) { limit_ = std::max(1, limit); }

void RegdollBudget::Forget() {
    std::erase_if(live_, [](const Engine::Ref<Engine::GameObject>& r) {
        const Engine::GameObject* o = r.get();
        return o == nullptr || o->IsDestroying() || !o->activeInHierarchy();
    });
}

int RegdollBudget::Simulated() {
    Forget();
    return static_cast<int>(live_.size());
}

void RegdollBudget::Admit(Engine::GameObject& regdoll) {
    Forget();
    live_.emplace_back(&regdoll);
    while (static_cast<int>(live_.size()) > limit_) {
        if (Engine::GameObject* oldest = live_.front().get()) Freeze(*oldest);
        live_.erase(live_.begin());
        ++frozen_;
    }
}

void RegdollBudget::Freeze(Engine::GameObject& regdoll) {
    // Out of the physics world altogether: the bones keep the pose they fell into and cost
    // nothing per step. Joints first, then colliders (so they do not stay behind as statics),
    // then the bodies.
    static std::vector<Engine::Joint*> joints = Reserved<Engine::Joint>();
    joints.clear();
    regdoll.GetComponentsInChildren<Engine::Joint>(joints, true);
    for (Engine::Joint* j : joints) j->SetEnabled(false);
    static std::vector<Engine::Collider*> colliders = Reserved<Engine::Collider>();
    colliders.clear();
    regdoll.GetComponentsInChildren<Engine::Collider>(colliders, true);
    for (Engine::Collider* c : colliders) c->SetEnabled(false);
    static std::vector<Engine::Rigidbody*> bodies = Reserved<Engine::Rigidbody>();
    bodies.clear();
    regdoll.GetComponentsInChildren<Engine::Rigidbody>(bodies, true);
    for (Engine::Rigidbody* body : bodies) body->SetEnabled(false);
    joints.clear();
    colliders.clear();
    bodies.clear();
}

}  // namespace VeldmarkStudio::Brannock
