#include "monsters/health/boom.h"

#include <array>

#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"

namespace VeldmarkStudio::Brannock {

namespace {
// A few ragdolls' worth of bones; more in one blast is lost in the crowd anyway.
constexpr std::size_t kMaxColliders = 96;
}  // namespace

Boom::Boom(Engine::Vector3 position) : Boom(kDefaultRadius, kDefaultPower, position) {}

Boom::Boom(float radius, float power, Engine::Vector3 position) : radius_(radius), power_(power), position_(position) {
    Push();
}

void Boom::Push() {
    static std::array<Engine::Collider*, kMaxColliders> found{};
    // Bodies switched on this frame (a ragdoll just shown) are found where they stand without a
    // sync: the query brings bodies added since the last step in at their transforms' poses, and
    // the ragdolls already falling stand where the last step left them. A whole-world sync here
    // cost a death some 0.5 ms with a horde on stage, to move 200 capsules the push never looks at.
    const int n = Engine::Physics::OverlapSphereNonAlloc(position_, radius_, found,
                                                         Engine::MaskOf(Engine::Layers::Regdoll),
                                                         Engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* object = found[static_cast<std::size_t>(i)]->gameObject();
        if (object->layer() != Engine::Layers::Regdoll) continue;
        Engine::Rigidbody* body = object->GetComponent<Engine::Rigidbody>();
        if (body == nullptr) continue;
        body->AddExplosionForce(power_, position_, radius_, kUpwardsModifier, Engine::ForceMode::VelocityChange);
        ++pushed_;
    }
}

}  // namespace VeldmarkStudio::Brannock
