#pragma once
// Glides the aiming solvers' target toward the monster: every physics step toward the search's
// target, every frame toward AimTarget, each time by Speed (10 %) of the remaining gap. Enabled
// only while aiming.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/aim/aim_hooks.h"

namespace Engine {
class AimIK;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class FindAimTarget;

class PlayerAimSwaper final : public Engine::Component, public IAimTargetMover {
public:
    Engine::Ref<Engine::AimIK> mAimSolver;
    Engine::Ref<Engine::Transform> mAimSolverTarget;  // read from the solver
    Engine::Ref<Engine::Transform> AimTarget;         // may be empty
    float Speed = 0.1f;
    Engine::Ref<Brannock::FindAimTarget> FindAimTarget;
    Engine::Vector3 ExtraValue{};  // not read

    // Moves the solvers' target by Speed (clamped to 0..1) of the way to `target`.
    void Aiming(const Engine::Transform* target);
    // Puts the solvers' target exactly on `target`.
    void ImmediatelyAiming(Engine::Transform* target) override;
    void SetAimingEnabled(bool value) override { SetEnabled(value); }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    [[nodiscard]] Engine::Transform* SolverTarget();
};

}  // namespace VeldmarkStudio::Brannock
