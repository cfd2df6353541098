/*
 * Keeps the magazine count in step with the launcher's shots. Each trigger event reaches
 * FireControl, which takes one cartridge through UseAmmo and calls Reload when the count hits 0.
 * The count lives in the gun's settings record, not in the gun, so others holding that record read
 * the same figure.
 */
#include "player/weapons/gun.h"

#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/gun_settings.h"
#include "player/projectiles/projectile_launcher.h"

namespace VeldmarkStudio::Brannock {

void Gun::Awake() {
    // The launcher rides on the same model, and the ammunition count must be the first listener
    // of every shot: a shot that empties the magazine reloads before anything else hears it.
    _projectileLauncher = gameObject()->AddComponent<ProjectileLauncher>();
    _projectileLauncher->TriggerEvent().AddListener(this, &Gun::FireControl);
}

IGunStat* Gun::Stat() {
    if (gunStat == nullptr) gunStat = _gunSettings;
    return gunStat;
}

void Gun::SetGunSettings(GunSettings* value) {
    _gunSettings = value;
    // Both pointers change together; otherwise Stat would go on returning the record it cached
    // earlier.
    gunStat = value;
}

IProjectileLauncher* Gun::GetIProjectileLauncher() const { return _projectileLauncher.get(); }

IProjectileLauncherEvents* Gun::GetProjectileLauncherEvents() const { return _projectileLauncher.get(); }

void Gun::SetInputEventHandler(IStart* start, IStop* stop) {
    if (auto* launcher = _projectileLauncher.get()) launcher->SetInputEventHandler(start, stop);
}

void Gun::FireControl() {
    UseAmmo(1);
    IGunStat* stat = Stat();
    // With one cartridge left, the shot takes the count to 0 and Reload fills it again before
    // FireControl returns.
    if (stat != nullptr && stat->CurrentAmmo() == 0) Reload();
}

void Gun::UseAmmo(int value) {
    if (IGunStat* stat = Stat()) stat->SetCurrentAmmo(stat->CurrentAmmo() - value);
}

void Gun::FullOfAmmo() {
    if (IGunStat* stat = Stat()) stat->SetCurrentAmmo(stat->MaxAmmo());
}

void Gun::Initialize() {
    FullOfAmmo();
    if (LogsInitialize()) Engine::Debug::Log("Gun Initialize");
}

void Gun::Reload() {
    if (auto* launcher = _projectileLauncher.get()) launcher->StopFiring();
    // Raised before the refill, so listeners to this event still read an empty magazine.
    emptyEvent.Invoke();
    FullOfAmmo();
    if (auto* audio = Engine::AudioSystem::CurrentOrNull()) audio->FireCustomEvent(ReloadSoundEvent(), transform()->position());
}

}  // namespace VeldmarkStudio::Brannock
