#pragma once
// Keeps the player's body on its side of fences, props and the stage's barriers, and on top of
// the ground. Walking can never carry the body through any of them (the capsule meets them
// first), but a push can: a monster landing from its leap on the player drives the capsule into
// the ground or into a thin fence it is pressed against, and the physics then frees it on the far
// side. Beyond a fence lies another stage position's ground, which the round's monsters cannot
// path to; under the ground there is nothing at all. Either way the round could never end.
//
// Every physics step, and once more after the frame's steps (so a push in the frame's last step is
// never drawn): a body sunk into a wall by more than half its radius, whose centre crossed a wall
// since the last step, or that was lifted onto a wall's top, is put back where it stood; feet
// sunk into the ground are lifted back onto it. A frozen or kinematic body is being placed by the
// stage (the positioner) and is left alone, as is a travel longer than kTeleport, which only a
// placement makes.
#include <memory>
#include <optional>

#include "platform/math/vector.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class PushGuard final : public Engine::Component {
public:
    static constexpr float kTeleport = 5.0f;
    // Feet this far into the ground are a push, not the contact's own give.
    static constexpr float kSinkTolerance = 0.1f;
    // The walls a body may not pass: props, barriers and the do-not-enter sign.
    static constexpr Engine::LayerMask kWalls =
        Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier) | Engine::MaskOf(Engine::Layers::DoNotEnterSign);
    // The stage's ground tiles.
    static constexpr Engine::LayerMask kGround = Engine::MaskOf(Engine::Layers::Default);

    PushGuard() = default;
    PushGuard(const PushGuard& other) : Engine::Component(other), centreHeight(other.centreHeight), radius(other.radius) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Height of the body's centre above its origin (the feet).
    float centreHeight = 0.9f;
    // The body's radius.
    float radius = 0.4f;

    // How many pushes through a wall were undone, and how many times sunk feet were lifted.
    [[nodiscard]] int WallCrossingsUndone() const { return wallCrossingsUndone_; }
    [[nodiscard]] int SinksLifted() const { return sinksLifted_; }

protected:
    void Awake() override;
    void FixedUpdate() override { Guard(); }
    void Update() override { Guard(); }

private:
    void Guard();
    // What is under `at` (the ground or a wall's top), looking down from `fromHeight`; none when
    // nothing is near.
    [[nodiscard]] std::optional<Engine::RaycastHit> Underfoot(Engine::Vector3 at, float fromHeight) const;
    // Whether the body at `at` is sunk into a wall by more than half its radius.
    [[nodiscard]] bool InWall(Engine::Vector3 at) const;
    // Whether the body at `at` is further into a wall, or got there through one from `safe`.
    [[nodiscard]] bool InOrThroughWall(Engine::Vector3 safe, Engine::Vector3 at) const;

    Engine::Ref<Engine::Rigidbody> body_;
    std::optional<Engine::Vector3> lastSafe_;
    int wallCrossingsUndone_ = 0;
    int sinksLifted_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
