#pragma once
// Walks the shown body's legs: the thighs swing and the knees bend with the stick's push, one cycle per loop of the base layer's walk state, and the body bobs a little.
// The arms are left to the gun pose and the aim solvers.
#include <memory>

#include "platform/graphics/body_builder.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CharacterModelController;
class PlayerMoveActor;

class BodyLocomotion final : public Engine::Component {
public:
    float ThighSwing = 32.0f;  // degrees at full forward
    float KneeBend = 40.0f;
    float Bob = 0.05f;  // scene units

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<CharacterModelController> models_;
    Engine::Ref<Engine::GameObject> shown_;
    Engine::BodyRig rig_{};
    Engine::Ref<PlayerMoveActor> actor_;
};

}  // namespace VeldmarkStudio::Brannock
