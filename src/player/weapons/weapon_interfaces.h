#pragma once
// The small interfaces the player's guns, their launcher and automatic fire talk through. The
// stage driver, the HUD, the camera and the death handler see a gun only through these.
#include "platform/runtime/event.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class GunSettings;
class ProjectileSettings;
class ProjectileLauncher;
class FireSpeedCalculator;

// Raises "start firing" (the launcher's StartFiring listens).
class IStart {
public:
    virtual ~IStart() = default;
    [[nodiscard]] virtual Engine::Event<>& StartEvent() = 0;
};

// Raises "stop firing" (the launcher's StopFiring listens).
class IStop {
public:
    virtual ~IStop() = default;
    [[nodiscard]] virtual Engine::Event<>& StopEvent() = 0;
};

// The start and the end of the reload delay (reload animation and zoom hang on them).
class IReload {
public:
    virtual ~IReload() = default;
    [[nodiscard]] virtual Engine::Event<>& StartReloadEvent() = 0;
    [[nodiscard]] virtual Engine::Event<>& EndReloadEvent() = 0;
};

// Raised on the transitions between aiming and not aiming (never twice in a row).
class IAim {
public:
    virtual ~IAim() = default;
    [[nodiscard]] virtual Engine::Event<>& AimEvent() = 0;
    [[nodiscard]] virtual Engine::Event<>& ReleaseEvent() = 0;
};

class ILaserPointer {
public:
    virtual ~ILaserPointer() = default;
    // Shows or hides the beam.
    virtual void SetActivate(bool value) = 0;
};

// Shakes the camera on every shot; the power follows the gun type (0 small, 1 medium, 2 big).
class ICameraShaker {
public:
    virtual ~ICameraShaker() = default;
    virtual void Shake() = 0;
    [[nodiscard]] virtual int PowerType() const = 0;
    virtual void SetPowerType(int value) = 0;
};

class IGunStat {
public:
    virtual ~IGunStat() = default;
    [[nodiscard]] virtual int MaxAmmo() const = 0;
    virtual void SetMaxAmmo(int value) = 0;
    [[nodiscard]] virtual int CurrentAmmo() const = 0;
    virtual void SetCurrentAmmo(int value) = 0;
    [[nodiscard]] virtual float ReloadTime() const = 0;
    virtual void SetReloadTime(float value) = 0;
    virtual float FireSpeed() = 0;
};

class IWeaponStat {
public:
    virtual ~IWeaponStat() = default;
    [[nodiscard]] virtual int Level() const = 0;
    [[nodiscard]] virtual int Type() const = 0;
    [[nodiscard]] virtual int Damage() const = 0;
    virtual void SetDamage(int value) = 0;
};

class IHaveModel {
public:
    virtual ~IHaveModel() = default;
    // A new copy of the model template (the previous copy when there is no template).
    virtual Engine::GameObject* MakeModel() = 0;
    [[nodiscard]] virtual Engine::GameObject* ModelInstance() const = 0;
};

class IGunSettings {
public:
    virtual ~IGunSettings() = default;
    [[nodiscard]] virtual GunSettings* GetGunSettings() = 0;
    virtual void SetGunSettings(GunSettings* value) = 0;
};

class IProjectileSettings {
public:
    virtual ~IProjectileSettings() = default;
    [[nodiscard]] virtual ProjectileSettings* GetProjectileSettings() = 0;
    virtual void SetProjectileSettings(ProjectileSettings* value) = 0;
};

// Raised once per shot; the gun's ammunition count listens first, then the muzzle flash, the
// HUD, the ammunition bar, the camera shake, the screen flash and the shoot animation.
class IProjectileLauncherEvents {
public:
    virtual ~IProjectileLauncherEvents() = default;
    [[nodiscard]] virtual Engine::Event<>& TriggerEvent() = 0;
};

class IProjectileLauncher {
public:
    virtual ~IProjectileLauncher() = default;
    [[nodiscard]] virtual Brannock::ProjectileLauncher* GetProjectileLauncher() = 0;
    [[nodiscard]] virtual IProjectileLauncherEvents* GetProjectileLauncherEvents() = 0;
    virtual void ReloadAmmo() = 0;
    virtual void UseAmmo() = 0;
    [[nodiscard]] virtual Engine::Transform* GetSpawnLocatorMuzzleFlare() const = 0;
    // Starts firing at the gun's rate.
    virtual void Fire() = 0;
    // Stops firing and resets the shot timer.
    virtual void Stop() = 0;
};

// The gun's empty-magazine event: raised once each time the last cartridge is fired.
class IAmmo {
public:
    virtual ~IAmmo() = default;
    [[nodiscard]] virtual Engine::Event<>& EmptyEvent() = 0;
};

class IGun {
public:
    virtual ~IGun() = default;
    [[nodiscard]] virtual bool UseLaserPoint() const = 0;
    [[nodiscard]] virtual Brannock::ProjectileLauncher* GetProjectileLauncher() const = 0;
    [[nodiscard]] virtual IProjectileLauncher* GetIProjectileLauncher() const = 0;
    // The launcher starts firing on start's StartEvent and stops on stop's StopEvent.
    virtual void SetInputEventHandler(IStart* start, IStop* stop) = 0;
    // Fills the magazine.
    virtual void Initialize() = 0;
    // Stops firing, raises the empty-magazine event, refills and plays the reload sound.
    virtual void Reload() = 0;
};

class IWeapon {
public:
    virtual ~IWeapon() = default;
    // The working record of this gun (card-adjusted, with the magazine counter).
    [[nodiscard]] virtual GunSettings* GetWeaponStat() = 0;
    [[nodiscard]] virtual Engine::GameObject* GetInstnace() = 0;
};

}  // namespace VeldmarkStudio::Brannock
