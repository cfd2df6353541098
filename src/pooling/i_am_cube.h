#pragma once
// A pooled physics cube for trying the pool out: it lives three seconds, and parks at rest at its
// pool root (no speed, no spin, local origin, no turn) so the next hand-out starts clean.
#include <memory>

#include "platform/math/vector.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "pooling/pool_object.h"

namespace VeldmarkStudio::Brannock {

class IAmCube final : public Engine::Component, public IPoolObject {
public:
    using Engine::Component::GetComponent;

    static constexpr float DeathTimer = 3.0f;

    IAmCube() = default;
    IAmCube(const IAmCube& other) : Component(other), IPoolObject(other) {}

    [[nodiscard]] Brannock::PoolObjectState PoolObjectState() const override { return state_; }
    void Spwan(Engine::Vector3 position) override;
    void Spwan() override;
    void Despwan() override;

    [[nodiscard]] float elapsed() const { return elapsed_; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Rigidbody> body_;
    float elapsed_ = 0.0f;
    Brannock::PoolObjectState state_ = PoolObjectState::Despwaned;
};

}  // namespace VeldmarkStudio::Brannock
