#pragma once
// A gun type's figures as the content gives them. The asset is never changed in play: each build
// of a gun works on a copy (the working record) that holds the magazine counter and the values
// the cards raise.
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class FireSpeedCalculator;

class GunSettings {
public:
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
    [[nodiscard]] int Type() const { return _index; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Engine::Vector3 InitPosition() const { return _initPosition; }
    [[nodiscard]] Engine::Vector3 InitLaserPointerPosition() const { return _initLaserPointerPosition; }
    [[nodiscard]] int Level() const { return _level; }
    [[nodiscard]] int Damage() const { return _damage; }
    void SetDamage(int v) { _damage = v; }
    [[nodiscard]] int MaxAmmo() const { return _maxAmmo; }
    void SetMaxAmmo(int v) { _maxAmmo = v; }
    [[nodiscard]] int CurrentAmmo() const { return _currentAmmo; }
    void SetCurrentAmmo(int v) { _currentAmmo = v; }
    [[nodiscard]] float ReloadTime() const { return _reloadTime; }
    void SetReloadTime(float v) { _reloadTime = v; }
    // No fire-speed calculator is ever set, so the figure reads -1 (it is kept, and nothing reads it).
    float FireSpeed() {
        _fireSpeed = -1.0f;
        return _fireSpeed;
    }
    [[nodiscard]] Engine::GameObject* ModelInstance() const { return _modelInstance.get(); }
    [[nodiscard]] const GunSettings& GetGunSettings() const { return *this; }
};

}  // namespace VeldmarkStudio::Brannock
