/*
 * Gathers the rigidbodies of the ragdoll's transforms once, then switches their physics between
 * floating and normal. Whichever of Start, UpForce or Initialize comes first does the search, and
 * found_ keeps the others from repeating it.
 */
#include "monsters/health/do_zero_gravity.h"

#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void DoZeroGravity::Start() {
    if (!found_) FindBodies();
}

void DoZeroGravity::FindBodies() {
    // Set even when the list is missing, so later calls don't search again; after assigning
    // another list, call FindBodies directly.
    found_ = true;
    rigidbodies.clear();
    const Common::ChildsTransform* list = childsTransform.get();
    if (list == nullptr) return;
    for (Engine::Transform* t : list->Childs()) {
        if (Engine::Rigidbody* body = t->gameObject()->GetComponent<Engine::Rigidbody>()) rigidbodies.push_back(body);
    }
}

void DoZeroGravity::UpForce(Engine::Vector3 velocity) {
    if (!found_) FindBodies();
    // The fraction is dropped first: 7.5 becomes 7, so low is 7 / 3 = 2 and high is 10.5.
    const int whole = static_cast<int>(velocity.y);
    const auto low = static_cast<float>(whole / 3);
    const float high = static_cast<float>(whole) * 1.5f;
    for (Engine::Rigidbody* body : rigidbodies) {
        if (Engine::Collider* collider = body->GetComponent<Engine::Collider>()) collider->SetEnabled(false);
        body->SetUseGravity(false);
        body->SetVelocity({0.0f, Engine::Random::Range(low, high), 0.0f});
    }
}

void DoZeroGravity::Initialize() {
    if (!found_) FindBodies();
    for (Engine::Rigidbody* body : rigidbodies) {
        body->SetUseGravity(true);
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
}

}  // namespace VeldmarkStudio::Brannock
