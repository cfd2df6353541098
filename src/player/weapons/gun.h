#pragma once
// The gun component on a gun model, one kind per gun type. It counts the magazine (the first
// listener of every shot), reloads when the last cartridge is fired (stop firing, empty-magazine
// event, refill at once, reload sound) and owns the model's launcher, which it adds when it is
// created. The reload delay itself is held by automatic fire and shown by the HUD, both of which
// listen to the empty-magazine event.
#include <memory>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "player/projectile_settings.h"
#include "player/weapons/weapon_interfaces.h"

namespace VeldmarkStudio::Brannock {

class Gun : public Engine::Component,
            public IGun,
            public IWeapon,
            public IAmmo,
            public IGunSettings,
            public IProjectileSettings {
public:
    // Fields in declaration order.
    bool _useLaserPoint = false;
    Engine::Ref<ProjectileLauncher> _projectileLauncher;
    GunSettings* _gunSettings = nullptr;  // the working record (kept alive by the weapon factory)
    ProjectileSettings* _projectileSettings = nullptr;  // not set by the game
    IGunStat* gunStat = nullptr;  // filled from _gunSettings on first use

    [[nodiscard]] virtual ProjectileSettings::GunType GunKind() const = 0;
    // The audio event of this gun's reload.
    [[nodiscard]] virtual std::string_view ReloadSoundEvent() const = 0;

    // One shot fired: one cartridge less, and a reload when that was the last.
    void FireControl();
    void FullOfAmmo();
    void UseAmmo(int value);
    void Attack() {}
    void Stop() {}
    [[nodiscard]] IProjectileLauncherEvents* GetProjectileLauncherEvents() const;

    // IGun
    [[nodiscard]] bool UseLaserPoint() const override { return _useLaserPoint; }
    [[nodiscard]] Brannock::ProjectileLauncher* GetProjectileLauncher() const override { return _projectileLauncher.get(); }
    [[nodiscard]] IProjectileLauncher* GetIProjectileLauncher() const override;
    void SetInputEventHandler(IStart* start, IStop* stop) override;
    void Initialize() override;
    void Reload() override;
    // IWeapon
    [[nodiscard]] GunSettings* GetWeaponStat() override { return _gunSettings; }
    [[nodiscard]] Engine::GameObject* GetInstnace() override { return gameObject(); }
    // IAmmo
    [[nodiscard]] Engine::Event<>& EmptyEvent() override { return emptyEvent; }
    // IGunSettings
    [[nodiscard]] GunSettings* GetGunSettings() override { return _gunSettings; }
    void SetGunSettings(GunSettings* value) override;
    // IProjectileSettings
    [[nodiscard]] ProjectileSettings* GetProjectileSettings() override { return _projectileSettings; }
    void SetProjectileSettings(ProjectileSettings* value) override { _projectileSettings = value; }

protected:
    Gun() = default;
    void Awake() override;
    // "Gun Initialize" is written by the shotgun's and the sniper rifle's Initialize.
    [[nodiscard]] virtual bool LogsInitialize() const { return false; }

private:
    [[nodiscard]] IGunStat* Stat();
    Engine::Event<> emptyEvent;
};

class Pistol final : public Gun {
public:
    [[nodiscard]] ProjectileSettings::GunType GunKind() const override { return ProjectileSettings::GunType::Pistol; }
    [[nodiscard]] std::string_view ReloadSoundEvent() const override { return "CustomEvent_ReloadPistol"; }
};

class Shotgun final : public Gun {
public:
    [[nodiscard]] ProjectileSettings::GunType GunKind() const override { return ProjectileSettings::GunType::Shotgun; }
    [[nodiscard]] std::string_view ReloadSoundEvent() const override { return "CustomEvent_ReloadShotgun"; }

protected:
    [[nodiscard]] bool LogsInitialize() const override { return true; }
};

class AssaultRifle final : public Gun {
public:
    [[nodiscard]] ProjectileSettings::GunType GunKind() const override { return ProjectileSettings::GunType::AssaultRifle; }
    [[nodiscard]] std::string_view ReloadSoundEvent() const override { return "CustomEvent_ReloadAssaultRifle"; }
};

class SniperRifle final : public Gun {
public:
    [[nodiscard]] ProjectileSettings::GunType GunKind() const override { return ProjectileSettings::GunType::SniperRifle; }
    [[nodiscard]] std::string_view ReloadSoundEvent() const override { return "CustomEvent_ReloadSniperRifle"; }

protected:
    [[nodiscard]] bool LogsInitialize() const override { return true; }
};

}  // namespace VeldmarkStudio::Brannock
