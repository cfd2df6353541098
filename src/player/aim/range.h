#pragma once
// A trigger sphere that reports objects of one layer (default "Zombie") entering and leaving it;
// its first child is the visual, scaled to the range.
#include <string>

#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Veldmark::SurvivalGame {

class Range final : public Engine::Component, public Engine::ITriggerListener {
public:
    std::string keyName = "Zombie";
    Engine::Event<Engine::Transform*> triggerEnterEvent;
    Engine::Event<Engine::Transform*> triggerExitEvent;

    // The sphere's radius becomes radius / 2 and the visual's scale `radius`.
    void SetRange(float radius);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    [[nodiscard]] bool Counts(const Engine::Collider& other) const;
    Engine::Ref<Engine::SphereCollider> sphere_;
};

}  // namespace Veldmark::SurvivalGame
