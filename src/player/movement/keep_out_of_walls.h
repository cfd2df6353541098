#pragma once
// Keeps the player's body on its side of fences, props and the stage's barriers. Walking can never
// carry the body's centre through one (the capsule meets it first), but a push can: a monster
// landing from a leap on a player pressed against a thin fence drives the capsule deep into it,
// and the physics then frees it on the far side. On the far side lies another stage position's
// ground, which the round's monsters cannot path to, so the round could never end. Every physics
// step the centre's travel since the last step is checked against those walls; a crossing puts
// the body back where it stood.
//
// A frozen or kinematic body is placed by the stage (the positioner) and is not checked; nor is a
// travel longer than kTeleport, which only a placement makes.
#include <memory>
#include <optional>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"

namespace Engine {
class Rigidbody;
}

namespace VeldmarkStudio::Brannock {

class KeepOutOfWalls final : public Engine::Component {
public:
    static constexpr float kTeleport = 5.0f;
    // The walls a body may not pass: props, barriers and the do-not-enter sign.
    static const Engine::LayerMask kWalls;

    KeepOutOfWalls() = default;
    KeepOutOfWalls(const KeepOutOfWalls& other) : Engine::Component(other), centreHeight(other.centreHeight) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Height above the body's origin of the line that is checked (the capsule's middle).
    float centreHeight = 0.9f;

    // How many times a crossing was undone (for tests and the developer overlay).
    [[nodiscard]] int Undone() const { return undone_; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody> body_;
    std::optional<Engine::Vector3> lastSafe_;
    int undone_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
