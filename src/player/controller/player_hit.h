#pragma once
// The feedback of the player being hit: the camera shakes (also while immortal); when mortal,
// every damage overlay of the scene shows and the character cries out ("FemaleHurt" for the
// characters 305 and 313, "MaleHurt" otherwise). The health itself is the health bar's business.
#include <memory>
#include <vector>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class CardSetting;
class IDamageEffect;
namespace Camera {
class CameraHit;
}

class PlayerHit final : public Engine::Component, public IHaveHit {
public:
    Engine::Ref<Camera::CameraHit> cameraHit;  // the scene's, found when created if not set
    std::vector<IDamageEffect*> damageEffects;  // every one in the scene, collected when created
    // The selected character card, read again at every hit.
    const CardSetting* character = nullptr;
    bool IsImmortal = false;

    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3 hitPositon) override;
    void HitByGlobalDamage() override {}

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
