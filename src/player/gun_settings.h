#pragma once
// A gun type's figures as the content gives them. The asset is never changed in play: each build
// of a gun works on a copy (the working record) that holds the magazine counter and the values
// the cards raise.
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class FireSpeedCalculator;

class GunSettings : public IGunStat, public IWeaponStat, public IHaveModel, public IGunSettings {
public:
    GunSettings() = default;
    GunSettings(const GunSettings&) = default;
    GunSettings& operator=(const GunSettings&) = default;
    ~GunSettings() override = default;

    // Fields in declaration order (templates by name).
    int _index = 0;  // gun type: 0 pistol, 1 shotgun, 2 assault rifle, 3 sniper rifle
    std::string _name = "None";
    Engine::Vector3 _initPosition{};
    Engine::Vector3 _initLaserPointerPosition{};
    bool rapidFire = false;
    float rapidFireCooldown = 0.0f;  // seconds between two shots
    bool shotgunBehavior = false;
    int shotgunPellets = 0;
    std::string _modelTemplate;
    Engine::Ref<Engine::GameObject> _modelInstance;  // the model copy made last
    int _level = 1;
    int _damage = 0;
    int _maxAmmo = 10;
    int _currentAmmo = 0;
    float _reloadTime = 2.0f;
    float _fireSpeed = 0.0f;
    // Qualified so the member may carry the type's own name.
    VeldmarkStudio::Brannock::FireSpeedCalculator* FireSpeedCalculator = nullptr;  // never set

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] int Type() const override { return _index; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Engine::Vector3 InitPosition() const { return _initPosition; }
    [[nodiscard]] Engine::Vector3 InitLaserPointerPosition() const { return _initLaserPointerPosition; }
    [[nodiscard]] int Level() const override { return _level; }
    [[nodiscard]] int Damage() const override { return _damage; }
    void SetDamage(int v) override { _damage = v; }
    [[nodiscard]] int MaxAmmo() const override { return _maxAmmo; }
    void SetMaxAmmo(int v) override { _maxAmmo = v; }
    [[nodiscard]] int CurrentAmmo() const override { return _currentAmmo; }
    void SetCurrentAmmo(int v) override { _currentAmmo = v; }
    [[nodiscard]] float ReloadTime() const override { return _reloadTime; }
    void SetReloadTime(float v) override { _reloadTime = v; }
    // No fire-speed calculator is ever set, so the figure reads -1 (it is kept, and nothing reads it).
    float FireSpeed() override {
        _fireSpeed = -1.0f;
        return _fireSpeed;
    }
    // A new copy of the model template, named _name and kept as the instance; without a template an
    // error is logged and the previous instance is returned.
    Engine::GameObject* MakeModel() override;
    [[nodiscard]] Engine::GameObject* ModelInstance() const override { return _modelInstance.get(); }
    // Reading the template property makes a copy, as MakeModel.
    Engine::GameObject* ModelTemplate() { return MakeModel(); }
    [[nodiscard]] GunSettings* GetGunSettings() override { return this; }
    [[nodiscard]] const GunSettings* GetGunSettings() const { return this; }
    void SetGunSettings(GunSettings*) override {}
};

}  // namespace VeldmarkStudio::Brannock
