#pragma once
// Shows or hides a monster's (or the player's) ragdoll; it stays hidden until the death.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class NavMeshAgent;
class Rigidbody;
class CapsuleCollider;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class RegdollController final : public Engine::Component {
public:
    RegdollController() = default;
    RegdollController(const RegdollController& other) : Engine::Component(other), Model(other.Model) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::GameObject> Model;  // the ragdoll object

    void SetActive(bool value);

protected:
    void Awake() override { SetActive(false); }
};

// Takes a monster off its feet: velocity zeroed, navigation agent and standing capsule off.
class NavMeshController final : public Engine::Component {
public:
    NavMeshController() = default;
    NavMeshController(const NavMeshController& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Stop();

protected:
    void Awake() override;

private:
    // On the same object, so they live as long as this component.
    Engine::NavMeshAgent* agent_ = nullptr;
    Engine::Rigidbody* body_ = nullptr;
    Engine::CapsuleCollider* collider_ = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
