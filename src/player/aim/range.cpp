/*
 * Reports the transforms of colliders on the keyName layer as they enter and leave this object's
 * sphere.
 */
#include "player/aim/range.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"

namespace Veldmark::SurvivalGame {

void Range::Awake() {
    sphere_ = GetComponent<Engine::SphereCollider>();
    if (!sphere_) {
        sphere_ = gameObject()->AddComponent<Engine::SphereCollider>();
        // Only a sphere added here is made a trigger; one already on the object keeps its own
        // setting.
        sphere_->SetIsTrigger(true);
    }
}

void Range::SetRange(float radius) {
    // The argument acts as a diameter: SetRange(6) gives the sphere a radius of 3 and scales the
    // first child to 6.
    if (auto* s = sphere_.get()) s->SetRadius(radius / 2.0f);
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalScale(Engine::Vector3{radius, radius, radius});
}

bool Range::Counts(const Engine::Collider& other) const {
    const Engine::GameObject* o = other.gameObject();
    return o != nullptr && o->layer() == Engine::LayerNames::NameToLayer(keyName);
}

void Range::OnTriggerEnter(Engine::Collider& other) {
    if (Counts(other)) triggerEnterEvent.Invoke(other.transform());
}

void Range::OnTriggerExit(Engine::Collider& other) {
    if (Counts(other)) triggerExitEvent.Invoke(other.transform());
}

}  // namespace Veldmark::SurvivalGame
