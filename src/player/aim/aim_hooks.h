#pragma once
// What the aim decision moves on the player: the mover (which turns the body toward the fire
// target while aimed) and the aim-target swapper (which glides the solvers' target toward the
// monster). The player's movement and controller parts implement these.
namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class IAimedMover {
public:
    virtual ~IAimedMover() = default;
    virtual void SetAimed(bool value) = 0;
    // The object the body faces while aimed (the solvers' target).
    virtual void SetFireTarget(Engine::Transform* target) = 0;
};

class IAimTargetMover {
public:
    virtual ~IAimTargetMover() = default;
    // Switched on only while aiming.
    virtual void SetAimingEnabled(bool value) = 0;
    // Puts the solvers' target exactly on `target`.
    virtual void ImmediatelyAiming(Engine::Transform* target) = 0;
};

}  // namespace VeldmarkStudio::Brannock
