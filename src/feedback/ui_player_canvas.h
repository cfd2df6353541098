#pragma once
// The three small bars over the player in a stage: health, ammunition and stamina. Health drops
// with every damage event of the player (not while the player is immortal, never below 0); the
// ammunition bar follows the magazine on every shot and, once the magazine is empty, refills
// cartridge by cartridge in red over the reload time; stamina mirrors the stamina manager.
#include <memory>

#include "monsters/damage_interfaces.h"
#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/stamina/i_stamina_view.h"
#include "player/weapons/weapon_hooks.h"

namespace Engine {
class Bar;
class BarFilledRenderer;
class BarFollowObject;
class GameObject;
namespace UI {
class CanvasGroup;
}
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class IGunStat;

namespace UI {

class UIPlayerCanvasView final : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;

    UIPlayerCanvasView() = default;
    UIPlayerCanvasView(const UIPlayerCanvasView& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    void SetActivate(bool value);

protected:
    void Awake() override;
};

class UIPlayerCanvasPresenter final : public Engine::Component, public IAmmoPresenter, public Stamina::IStaminaView {
public:
    // The ammunition bar is full this long before the gun may fire again.
    static constexpr float kRechargeLead = 0.2f;

    UIPlayerCanvasPresenter() = default;
    UIPlayerCanvasPresenter(const UIPlayerCanvasPresenter& other)
        : Engine::Component(other), View(other.View), HP_BarFollowObject(other.HP_BarFollowObject),
          AmmoBarFollowObject(other.AmmoBarFollowObject), StaminaBarFollowObject(other.StaminaBarFollowObject),
          HP_Bar(other.HP_Bar), AmmoBar(other.AmmoBar), StaminaBar(other.StaminaBar) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    Engine::Ref<UIPlayerCanvasView> View;
    Engine::Ref<Engine::BarFollowObject> HP_BarFollowObject;
    Engine::Ref<Engine::BarFollowObject> AmmoBarFollowObject;
    Engine::Ref<Engine::BarFollowObject> StaminaBarFollowObject;
    Engine::Ref<Engine::Bar> HP_Bar;
    Engine::Ref<Engine::Bar> AmmoBar;
    Engine::Ref<Engine::Bar> StaminaBar;
    IGunStat* Model = nullptr;
    Engine::Wait::EndOfFrameWait WFE = Engine::Wait::EndOfFrame();
    Engine::RoutineHandle rechargeAmmoRoutine;
    Engine::Ref<Engine::BarFilledRenderer> ammoBarFilledRenderer;
    Engine::Color ammoBarColor = Engine::Color::white();
    bool IsImmortal = false;

    void FollowPlayer(Engine::GameObject* player);
    void SetActivate(bool value);
    void ConnectDemagedListener(IHaveHealth& haveHealth);
    void UpdateHP(int damage, Engine::Vector3 hit, std::string keyValue, ProjectileSettings::GunType gunType);
    void UpdateHP(int value);
    void UpdateCurrentHP(int value);
    void UpdateMaxHP(int value);
    void ResetHP();

    // IAmmoPresenter (the weapon factory hands over the working record of every new gun).
    void SetModel(GunSettings* workingRecord) override;
    void UpdateAmmo() override;
    void UpdateMaxAmmo();
    void ResetAmmo() override;
    void RechargeAmmoBasedOnReloadsTime() override;
    void RechargeAmmoBasedOnReloadsTime(int totalAmmo, float reloadTime);
    [[nodiscard]] bool IsRecharging() const { return IsCoroutineRunning(rechargeAmmoRoutine); }

    // IStaminaView.
    void UpdateStamina(int value) override;
    void UpdateMaxStamina(int maxValue) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine RechargeAmmo(int totalAmmo, float reloadTime);
};

}  // namespace UI
}  // namespace VeldmarkStudio::Brannock
