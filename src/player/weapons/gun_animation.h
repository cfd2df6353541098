#pragma once
// Recoil of the gun model: on every shot the model kicks up, sideways at random and back, then
// eases to its rest pose.
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace VeldmarkStudio::Brannock {
class IGun;
}

namespace VeldmarkStudio::Brannock::Weapon {

class GunAnimation final : public Engine::Component {
public:
    Engine::Quaternion InitRotation = Engine::Quaternion::identity();
    Engine::Vector3 InitPosition{};
    float recoverTime = 0.1f;
    float verticalRecoil = 10.0f;                  // degrees
    Engine::Vector2 horizontalRecoil{-5.0f, 10.0f};  // degrees, the range of the sideways kick
    float backRecoil = 0.15f;
    IGun* iGun = nullptr;

    GunAnimation() = default;
    GunAnimation(const GunAnimation& other) : Component(other), recoverTime(other.recoverTime),
        verticalRecoil(other.verticalRecoil), horizontalRecoil(other.horizontalRecoil), backRecoil(other.backRecoil) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Action();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace VeldmarkStudio::Brannock::Weapon
