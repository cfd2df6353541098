#pragma once
// A push on ragdolls: every collider within the radius whose object carries a rigidbody on the
// "Regdoll" layer gets the engine's explosion force (upward modifier 0.5, applied as an immediate
// change of velocity). Deaths and air strikes use it; it touches nothing else in the scene.
#include "platform/math/vector.h"

namespace VeldmarkStudio::Brannock {

class Boom {
public:
    static constexpr float kDefaultRadius = 1.0f;
    static constexpr float kDefaultPower = 20.0f;
    static constexpr float kUpwardsModifier = 0.5f;

    // Radius 1 and power 20 at `position`; pushes at once.
    explicit Boom(Engine::Vector3 position);
    // Pushes at once.
    Boom(float radius, float power, Engine::Vector3 position);

    [[nodiscard]] float Radius() const { return radius_; }
    [[nodiscard]] float Power() const { return power_; }
    [[nodiscard]] Engine::Vector3 Position() const { return position_; }
    // How many ragdoll bodies the push reached.
    [[nodiscard]] int Pushed() const { return pushed_; }

private:
    void Push();

    float radius_;
    float power_;
    Engine::Vector3 position_;
    int pushed_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
