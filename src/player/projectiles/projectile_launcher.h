#pragma once
// Every shot of a gun (the player's, or a throwing monster's hand) goes through the launcher on
// its model: while firing it shoots at the gun's rate, raises its trigger event (ammunition count,
// muzzle flash, HUD, recoil, camera shake and animation hang on it), vibrates, plays the shot
// sound, spawns muzzle flares and a shell from the pools, and launches one projectile, or one
// pellet per barrel locator for a shotgun. Nothing is created per shot once the pools are warm.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "player/projectile_settings.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class ExplodingProjectile;
class GunSettings;
class IPoolObject;

class ProjectileLauncher final : public Engine::Component, public IProjectileLauncher, public IProjectileLauncherEvents {
public:
    // Fields in declaration order.
    Engine::Ref<Engine::Transform> spawnLocator;             // child "Locator"
    Engine::Ref<Engine::Transform> spawnLocatorMuzzleFlare;  // child "MuzzleLocator"
    Engine::Ref<Engine::Transform> shellLocator;             // child "ShellLocator"
    // "Locator" and all its descendants, depth first; only filled when "Locator" has children.
    std::vector<Engine::Ref<Engine::Transform>> shotgunLocator;
    ProjectileSettings* projectileSetting = nullptr;
    GunSettings* gunSetting = nullptr;
    float firingTimer = 0.0f;  // seconds since the last shot while firing
    bool firing = false;
    int bombType = 0;      // not used
    float Torque = 0.0f;   // not used
    float Tor_min = 0.0f;  // not used
    float Tor_max = 0.0f;  // not used
    float BulletSpreadPower = 0.25f;  // not used: the spread is the barrels' own
    bool isMonsterWeapon = false;
    std::string stringBuilder;  // the shot sound's name, rebuilt in place
    std::string head;    // not used
    std::string suffix;  // not used
    std::string weapon;
    std::string ammo;
    Engine::Vector3 forceValue{};  // the last launch force
    Engine::Ref<Engine::GameObject> clone;  // not used
    std::int64_t vibrateValue = 0;  // milliseconds of the last vibration
    Engine::Ref<Engine::Rigidbody> rocketInstanceShotgun;
    Engine::Ref<Engine::Rigidbody> rocketInstance;
    IPoolObject* poolObject = nullptr;  // the last spawned projectile
    int result = 0;                     // what the pool said when the projectile pool was ensured
    Engine::Ref<ExplodingProjectile> explodingProjectile;

    ProjectileLauncher();

    // Subscribes StartFiring to start's StartEvent and StopFiring to stop's StopEvent (an earlier
    // pair is unsubscribed first).
    void SetInputEventHandler(IStart* start, IStop* stop);
    void StartFiring();
    void StopFiring();
    void Initilized();
    void OnDestory();
    void Shoot();
    // "CustomEvent_Fire" + gun type name + "With" + ammunition type name, at the launcher (not for
    // monster types, 100 and above).
    void MakeSound(int weaponType, ProjectileSettings::AmmoType ammoType);
    // The name MakeSound would fire, built in stringBuilder (left there).
    const std::string& BuildSoundName(int weaponType, ProjectileSettings::AmmoType ammoType);

    [[nodiscard]] bool IsFiringRoutineRunning() const;

    // IProjectileLauncher
    [[nodiscard]] ProjectileLauncher* GetProjectileLauncher() override { return this; }
    [[nodiscard]] IProjectileLauncherEvents* GetProjectileLauncherEvents() override { return this; }
    void ReloadAmmo() override;
    void UseAmmo() override;
    [[nodiscard]] Engine::Transform* GetSpawnLocatorMuzzleFlare() const override { return spawnLocatorMuzzleFlare.get(); }
    void Fire() override { StartFiring(); }
    void Stop() override { StopFiring(); }
    // IProjectileLauncherEvents
    [[nodiscard]] Engine::Event<>& TriggerEvent() override { return _triggerEvent; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetModelLocator();
    Engine::Routine UpdateFrame();
    void Launch(Engine::Transform* locator, float minForce, float maxForce, int poolSize);

    Engine::RoutineHandle _updateFrame{};
    Engine::Event<> _triggerEvent;
    void Unsubscribe();
    Engine::Event<>* startSource_ = nullptr;
    Engine::Event<>* stopSource_ = nullptr;
    // The events live on their owners: an owner gone first takes its listeners with it.
    Engine::Ref<Engine::Component> startOwner_;
    Engine::Ref<Engine::Component> stopOwner_;
    bool startOwned_ = false;
    bool stopOwned_ = false;
    Engine::ListenerId startListener_ = 0;
    Engine::ListenerId stopListener_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
