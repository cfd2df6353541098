/*
 * Builds a playable weapon from content records. MakeWeapon copies a gun's asset record, applies
 * the cards to the copy, puts the model in the hand, adds the matching gun component and connects
 * its shot and empty-magazine events to the muzzle flash, HUD, ammunition bar, camera and flash
 * effect. SetContent must run first, since the lookups index its tables. The factory owns the
 * working records and keeps Guns, Weapons and built_ in parallel, so one index means the same gun
 * in all three. MakeWeaponForRagdoll builds just a model.
 */
#include "player/weapons/weapon_factory.h"

#include <cassert>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "content/content_pack.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/aim/auto_fire_control.h"
#include "player/gun_settings.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/weapons/ammo_bar.h"
#include "player/weapons/guarded_call.h"
#include "player/weapons/gun.h"
#include "player/weapons/weapon_hooks.h"
#include "pooling/muzzle_flash.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

Gun* AddGun(Engine::GameObject& model, int gunType) {
    // These numbers are also the indexes into _gunSettings and the columns of the projectile grid,
    // so the three orders must agree.
    switch (gunType) {
        case 0: return model.AddComponent<Pistol>();
        case 1: return model.AddComponent<Shotgun>();
        case 2: return model.AddComponent<AssaultRifle>();
        case 3: return model.AddComponent<SniperRifle>();
        default: return nullptr;
    }
}

// Camera shake power by gun type: small, medium (shotgun), big (sniper rifle).
int ShakePower(int gunType) {
    switch (gunType) {
        case 1: return 1;
        case 3: return 2;
        default: return 0;
    }
}

}  // namespace

void WeaponFactory::SetContent(const Content::ContentPack& pack) {
    _gunSettings.clear();
    // Only raw pointers are taken, so the pack must outlive the factory's use of them.
    for (const auto& g : pack.guns) _gunSettings.push_back(g.get());
    projectileDatas.clear();
    for (const auto& row : pack.projectileGrid) projectileDatas.push_back(ProjectileData{row});
}

// The grid is indexed by ammunition first and gun second: gun 2 with ammunition 1 reads the third
// entry of the second row. An index out of range gives null.
ProjectileSettings* WeaponFactory::GetProjectileSettings(int gunType, int ammoType) const {
    if (ammoType < 0 || static_cast<std::size_t>(ammoType) >= projectileDatas.size()) return nullptr;
    const auto& row = projectileDatas[static_cast<std::size_t>(ammoType)]._projectileSettings;
    if (gunType < 0 || static_cast<std::size_t>(gunType) >= row.size()) return nullptr;
    return row[static_cast<std::size_t>(gunType)];
}

ProjectileSettings* WeaponFactory::GetProjectileSettings(const CardSetting& weaponCard, const CardSetting& ammoCard) const {
    return GetProjectileSettings(CardSetting::GetWeaponIndex(weaponCard), CardSetting::GetAmmoIndex(ammoCard));
}

// A gun already marked for destruction counts as gone, even while its reference still resolves.
bool WeaponFactory::IsGunAlive(std::size_t i) const {
    if (i >= built_.size()) return false;
    const Gun* gun = built_[i].get();
    return gun != nullptr && !gun->IsDestroying();
}

// Closes the gaps in place and keeps the order. With guns A, B, C and B destroyed, C moves to slot
// 1 and all three lists shrink to 2. Liveness is asked of built_, because the plain pointers in
// Guns and Weapons cannot tell.
void WeaponFactory::ForgetDestroyedGuns() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < built_.size(); ++i) {
        if (!IsGunAlive(i)) continue;
        built_[kept] = built_[i];
        Guns[kept] = Guns[i];
        Weapons[kept] = Weapons[i];
        ++kept;
    }
    built_.resize(kept);
    Guns.resize(kept);
    Weapons.resize(kept);
    // The current gun was added last, so if it survived it is still at the back; otherwise both
    // current pointers are cleared.
    if (_iGun != nullptr && (kept == 0 || Guns.back() != _iGun)) {
        _iGun = nullptr;
        _iWeapon = nullptr;
    }
}

IWeapon* WeaponFactory::MakeWeapon(IStart* start, IStop* stop, ICameraShaker* cameraShaker, std::function<void()> ammoEmpty,
                                   IGun*& iGun, Engine::Transform* joint, int gunType, int ammoType, bool useLaserPointer,
                                   MuzzleFlash* muzzleFlashProjector, Engine::GameObject* player,
                                   AutoFireControlInputBasedOnGunSetting*& autoFireControlInputBasedOnGunSetting) {
    assert(gunType >= 0 && gunType < 4 && static_cast<std::size_t>(gunType) < _gunSettings.size());
    assert(ammoType >= 0 && static_cast<std::size_t>(ammoType) < projectileDatas.size());
    GunSettings* asset = _gunSettings[static_cast<std::size_t>(gunType)];
    assert(asset != nullptr);

    // Drops dead entries before the new gun is appended, so that it ends up last in all three
    // lists.
    ForgetDestroyedGuns();

    // 1-3: the working record, with the cards in play applied to the asset's figures.
    workingRecords_.push_back(std::make_unique<GunSettings>(*asset));
    // The record is held by unique_ptr, so this address stays good when the vector grows. The gun,
    // launcher, HUD and ammunition bar all share it.
    GunSettings* working = workingRecords_.back().get();
    // The copy must not start out pointing at a model that belongs to the asset.
    working->_modelInstance = nullptr;
    GlobalDataController::SelectedBaseGunSetting = asset;
    // Uses the asset's own reload time, read before the cards change the working record.
    if (autoFireControlInputBasedOnGunSetting != nullptr) autoFireControlInputBasedOnGunSetting->ReloadTime = asset->_reloadTime;
    // The result is assigned into the existing record, so the pointer handed out below does not
    // change.
    if (DamageCalculator::Instance != nullptr) *working = GlobalDataController::UpdateGunSettingByCards(*working);
    if (GlobalDataController::Instance != nullptr) GlobalDataController::Instance->SetSelectedGunSetting(working);

    // 4: the model in the hand.
    Engine::GameObject* model = working->MakeModel();
    if (model == nullptr) return nullptr;  // the content check names the missing template at start-up
    // Parented without keeping the world pose; the local position and rotation are then set
    // relative to the joint.
    model->transform()->SetParent(joint, false);
    model->transform()->SetLocalPosition(working->InitPosition());
    model->transform()->SetLocalRotation(Engine::Quaternion::identity());
    _weapon = model;

    // 5: the gun (which adds the launcher and counts ammunition first on every shot).
    Gun* gun = AddGun(*model, gunType);
    gun->_useLaserPoint = useLaserPointer;
    _iGun = gun;
    _iWeapon = gun;
    iGun = gun;
    Guns.push_back(gun);
    Weapons.push_back(gun);
    built_.emplace_back(gun);
    // Used without a null check: the gun's Awake must already have added the launcher when AddGun
    // returns.
    ProjectileLauncher* launcher = gun->GetProjectileLauncher();
    Engine::Event<>& trigger = launcher->TriggerEvent();

    // 6
    if (muzzleFlashProjector != nullptr) trigger.AddListener(muzzleFlashProjector, &MuzzleFlash::Blink);
    // 7
    gun->SetGunSettings(working);
    // The gun and its launcher must share one record, so that the count taken down on a shot is
    // the one the launcher's side sees.
    launcher->gunSetting = working;
    launcher->projectileSetting = GetProjectileSettings(gunType, ammoType);
    // 8 (the HUD is read through its slot at each call: it may leave before the gun does)
    IAmmoPresenter* presenter = WeaponSceneHooks::PlayerCanvas;
    if (presenter != nullptr) {
        presenter->SetModel(working);
        // Added after the gun's own listener, so the HUD reads the count with this shot already
        // taken off.
        trigger.AddListener([] {
            if (auto* p = WeaponSceneHooks::PlayerCanvas) p->UpdateAmmo();
        });
    }
    // 9
    if (player != nullptr) {
        if (auto* bar = player->GetComponent<AmmoBar>()) {
            // The bar needs its record before the first shot, as UpdateInfo does nothing without
            // one.
            bar->GunStat = working;
            trigger.AddListener(bar, &AmmoBar::UpdateInfo);
        }
    }
    // 10
    if (presenter != nullptr) {
        gun->EmptyEvent().AddListener([] {
            if (auto* p = WeaponSceneHooks::PlayerCanvas) p->RechargeAmmoBasedOnReloadsTime();
        });
    }
    // 11
    working->SetCurrentAmmo(working->MaxAmmo());
    if (presenter != nullptr) presenter->ResetAmmo();
    // 12
    if (start == nullptr) Engine::Debug::Log("start event null");
    if (stop == nullptr) Engine::Debug::Log("end event null");
    // Input is connected only when both events are present: a gun that could start but not stop
    // would keep firing.
    if (start != nullptr && stop != nullptr) gun->SetInputEventHandler(start, stop);
    // 13
    if (ammoEmpty) gun->EmptyEvent().AddListener(std::move(ammoEmpty));
    // 14
    if (cameraShaker != nullptr) {
        cameraShaker->SetPowerType(ShakePower(gunType));
        // The shaker may be destroyed before the gun, so the listener holds it through Guarded and
        // skips the shake once it is gone.
        trigger.AddListener([shaker = Guarded<ICameraShaker>(cameraShaker)] {
            if (ICameraShaker* s = shaker.get()) s->Shake();
        });
    }
    // 15
    if (IGunZoom* zoom = WeaponSceneHooks::CameraZoom) zoom->SetSelectGunIndex(gunType);
    // 16
    if (WeaponSceneHooks::FlashEffect != nullptr) {
        trigger.AddListener([] {
            if (auto* f = WeaponSceneHooks::FlashEffect) f->Show();
        });
    }
    // 17
    gun->Initialize();
    return gun;
}

Engine::GameObject* WeaponFactory::MakeWeaponForRagdoll(Engine::Transform* joint, int gunType) {
    assert(gunType >= 0 && static_cast<std::size_t>(gunType) < _gunSettings.size());
    // Works on a local copy, so making the model leaves the asset record alone. The result gets no
    // gun component and does not enter the factory's lists.
    GunSettings copy = *_gunSettings[static_cast<std::size_t>(gunType)];
    Engine::GameObject* model = copy.MakeModel();
    if (model == nullptr) return nullptr;
    model->transform()->SetParent(joint, false);
    model->transform()->SetLocalPosition(copy.InitPosition());
    model->transform()->SetLocalRotation(Engine::Quaternion::identity());
    return model;
}

}  // namespace VeldmarkStudio::Brannock
