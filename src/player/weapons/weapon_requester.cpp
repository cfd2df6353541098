/*
 * Puts a built gun, its muzzle flash and its laser pointer into the player's hand and takes them
 * away again. A swap runs Remove and then Anchor, which turns the two cards into indices, builds
 * the live set and then the ragdoll's set. The automatic fire component stays on the player from
 * one gun to the next, so the ids of the reload listeners added to it are kept for Unsubscribe to
 * take off again. Remove also serves as the way out when a build fails halfway.
 */
#include "player/weapons/weapon_requester.h"

#include "cards/card_setting.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "player/aim/auto_fire_control.h"
#include "player/aim/laser_pointer.h"
#include "player/camera/camera_shakes.h"
#include "player/gun_settings.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/weapons/guarded_call.h"
#include "player/weapons/weapon_factory.h"
#include "player/weapons/weapon_hooks.h"
#include "pooling/muzzle_flash.h"

namespace VeldmarkStudio::Brannock {

void WeaponRequester::Awake() { FindPartners(); }

void WeaponRequester::OnDestroy() { Unsubscribe(); }

// Fills only the slots that are still empty, so a value assigned by the scene set-up wins. Awake
// and both index-based builds call it, which lets a partner that did not exist yet at Awake be
// found at the next gun.
void WeaponRequester::FindPartners() {
    Engine::World& world = Engine::World::Current();
    if (!WeaponFactory) WeaponFactory = world.FindObjectOfType<Brannock::WeaponFactory>();
    if (!LaserPointerFactory) LaserPointerFactory = world.FindObjectOfType<Brannock::LaserPointerFactory>();
    if (!MuzzleFlashFactory) MuzzleFlashFactory = world.FindObjectOfType<Brannock::MuzzleFlashFactory>();
    if (CameraShakeProjectile == nullptr) CameraShakeProjectile = world.FindObjectOfType<CameraShakeForProjectile>();
    if (!AutoFireControlInputBasedOnGunSetting) {
        AutoFireControlInputBasedOnGunSetting = GetComponent<Brannock::AutoFireControlInputBasedOnGunSetting>();
    }
    // Without other sources, the automatic fire component supplies both the start and the stop
    // event.
    if (auto* autoFire = AutoFireControlInputBasedOnGunSetting.get()) {
        if (fireStartEvent == nullptr) fireStartEvent = autoFire;
        if (fireStopEvent == nullptr) fireStopEvent = autoFire;
    }
}

// Weapon card type 102 with ammunition card type 201 gives indices 2 and 1. Both hands are built
// from the same pair, so the ragdoll holds the gun the player had.
void WeaponRequester::Anchor(const CardSetting& weaponCard, const CardSetting& ammoCard) {
    const int weaponIndex = CardSetting::GetWeaponIndex(weaponCard);
    const int ammoIndex = CardSetting::GetAmmoIndex(ammoCard);
    Anchor(weaponIndex, ammoIndex);
    AnchorForRagdoll(weaponIndex, ammoIndex);
}

// Expects Remove to have run first: the references to the previous gun are overwritten here, not
// destroyed. weaponIndex must be a valid gun type, since it indexes the gun records without a
// check.
void WeaponRequester::Anchor(int weaponIndex, int ammoIndex) {
    FindPartners();
    Brannock::WeaponFactory* factory = WeaponFactory.get();
    Brannock::AutoFireControlInputBasedOnGunSetting* autoFire = AutoFireControlInputBasedOnGunSetting.get();
    // Leaves before the action lists or subscriptions are touched, so the present gun stays as it
    // was.
    if (factory == nullptr) return;
    if (CameraZoom == nullptr) CameraZoom = WeaponSceneHooks::CameraZoom;

    // 1-2: the reload actions, built afresh for this gun.
    const Guarded<IShootAnimation> animation(PlayAnimation);
    // The lambdas capture the guards by value and ask get() on every call, so an absent animation
    // or zoom is skipped at the moment of the reload.
    const Guarded<IGunZoom> zoom(CameraZoom);
    startReloadActionList = {
        [] {},
        [animation] {
            if (auto* a = animation.get()) a->Reload();
        },
        [zoom] {
            if (auto* z = zoom.get()) z->ReloadZoom();
        },
    };
    if (IGunZoom* z = zoom.get()) z->SetZoomIndex(1);
    endReloadActionList = {
        [zoom] {
            if (auto* z = zoom.get()) z->ZoomReset();
        },
        [] {},
    };
    // Clears ids left by an earlier build before new ones are stored; otherwise each reload would
    // run its actions twice.
    Unsubscribe();
    if (autoFire != nullptr) {
        for (const auto& action : endReloadActionList) endReloadIds_.push_back(autoFire->EndReloadEvent().AddListener(action));
    }

    // 3-4
    Engine::GameObject* flash = MuzzleFlashFactory ? MuzzleFlashFactory->Make(WeaponAnchor.get()) : nullptr;
    // The flash is made before the gun because MakeWeapon takes its component to hook it to the
    // shot.
    currentMuzzleFlash = flash;
    MuzzleFlash* flashComponent = flash != nullptr ? flash->GetComponent<MuzzleFlash>() : nullptr;
    // A copy, taken now: assigning another ReloadAction to the component later does not reach this
    // gun. Without automatic fire the function is empty.
    std::function<void()> reloadAction = autoFire != nullptr ? autoFire->ReloadAction : std::function<void()>{};
    currentWeapon = factory->MakeWeapon(fireStartEvent, fireStopEvent, CameraShakeProjectile, std::move(reloadAction), Gun,
                                        WeaponAnchor.get(), weaponIndex, ammoIndex, false, flashComponent, gameObject(), autoFire);
    currentWeaponObject_ = currentWeapon != nullptr ? currentWeapon->GetInstnace() : nullptr;
    if (currentWeapon == nullptr) {
        // No model to build (the content check names it at start-up): leave nothing half-built.
        Remove();
        return;
    }

    // 5-6
    if (IShootAnimation* a = animation.get()) a->SetGunType(weaponIndex);
    // The start listeners go on only once the gun stands. The end listeners are already on by
    // then, which is why the failure branch above goes through Remove.
    if (autoFire != nullptr) {
        for (const auto& action : startReloadActionList) {
            startReloadIds_.push_back(autoFire->StartReloadEvent().AddListener(action));
        }
    }
    // 7-8
    if (IProjectileLauncher* launcher = Gun->GetIProjectileLauncher()) {
        // The new gun starts idle with its shot timer reset, whatever happened while it was being
        // built.
        launcher->Stop();
        if (PlayAnimation != nullptr) {
            launcher->GetProjectileLauncherEvents()->TriggerEvent().AddListener([animation] {
                if (auto* a = animation.get()) a->Shoot();
            });
        }
    }
    // 9
    if (Brannock::LaserPointerFactory* lasers = LaserPointerFactory.get()) {
        // One factory object serves both hands, so Anchor and InitPosition have to be set again
        // before each Make.
        lasers->Anchor = WeaponAnchor.get();
        lasers->InitPosition = factory->_gunSettings[static_cast<std::size_t>(weaponIndex)]->InitLaserPointerPosition();
        currentLaserPointer = lasers->Make(LaserPointer);
    }
}

// The ammunition index is ignored, as the copy has no launcher. Nothing is subscribed here either,
// so Remove has only objects to destroy for this hand.
void WeaponRequester::AnchorForRagdoll(int weaponIndex, int) {
    FindPartners();
    Engine::Transform* hand = WeaponAnchorForRagdoll.get();
    Brannock::WeaponFactory* factory = WeaponFactory.get();
    // A player without a ragdoll body has nothing to hold the copy.
    if (hand == nullptr || factory == nullptr) return;
    currentMuzzleFlashForRagdoll = MuzzleFlashFactory ? MuzzleFlashFactory->Make(hand) : nullptr;
    currentWeaponForRagdoll = factory->MakeWeaponForRagdoll(hand, weaponIndex);
    if (Brannock::LaserPointerFactory* lasers = LaserPointerFactory.get()) {
        lasers->Anchor = hand;
        lasers->InitPosition = factory->_gunSettings[static_cast<std::size_t>(weaponIndex)]->InitLaserPointerPosition();
        currentLaserPointerForRagdoll = lasers->Make(LaserPointerForRagdoll);
    }
}

// The ids are dropped even when the component is gone, since they mean nothing without its events.
// A second call finds empty lists and does nothing.
void WeaponRequester::Unsubscribe() {
    if (auto* autoFire = AutoFireControlInputBasedOnGunSetting.get()) {
        for (const Engine::ListenerId id : startReloadIds_) autoFire->StartReloadEvent().RemoveListener(id);
        for (const Engine::ListenerId id : endReloadIds_) autoFire->EndReloadEvent().RemoveListener(id);
    }
    startReloadIds_.clear();
    endReloadIds_.clear();
}

// Works with nothing built and after a partial build, because each reference is tested before use.
// The gun is disconnected and stopped while its interfaces are still valid, then switched off and
// destroyed.
void WeaponRequester::Remove() {
    Unsubscribe();
    // Destruction waits for the end of the frame: until then the old gun must not fire.
    if (Engine::GameObject* old = currentWeaponObject_.get()) {
        if (Gun != nullptr) {
            Gun->SetInputEventHandler(nullptr, nullptr);
            if (IProjectileLauncher* launcher = Gun->GetIProjectileLauncher()) launcher->Stop();
        }
        old->SetActive(false);
        Engine::Object::Destroy(old);
        // Has to follow Destroy: the factory drops guns that are gone or being destroyed, and
        // before that call this one would still count as standing.
        if (Brannock::WeaponFactory* factory = WeaponFactory.get()) factory->ForgetDestroyedGuns();
    }
    // These five are switched off too, so that they vanish at once and do not overlap the new set
    // during the rest of the frame.
    for (Engine::Ref<Engine::GameObject>* r : {&currentWeaponForRagdoll, &currentLaserPointer, &currentLaserPointerForRagdoll,
                                               &currentMuzzleFlash, &currentMuzzleFlashForRagdoll}) {
        if (Engine::GameObject* o = r->get()) {
            o->SetActive(false);
            Engine::Object::Destroy(o);
        }
        *r = nullptr;
    }
    currentWeaponObject_ = nullptr;
    // Plain pointers keep their old value when the object behind them is destroyed, so they are
    // cleared by hand.
    currentWeapon = nullptr;
    Gun = nullptr;
    LaserPointer = nullptr;
    LaserPointerForRagdoll = nullptr;
}

namespace Player {

void WeaponAndAmmoSwaper::Awake() {
    if (!WeaponRequester) WeaponRequester = GetComponent<Brannock::WeaponRequester>();
}

// Both steps run in one call, so the old gun still exists, switched off, while the new one is
// built.
void WeaponAndAmmoSwaper::Swap(const CardSetting& weanponCardSetting, const CardSetting& ammoCardSetting) {
    Brannock::WeaponRequester* requester = WeaponRequester.get();
    if (requester == nullptr) return;
    requester->Remove();
    requester->Anchor(weanponCardSetting, ammoCardSetting);
}

}  // namespace Player

}  // namespace VeldmarkStudio::Brannock
