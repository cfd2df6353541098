#pragma once
// On the player object: anchors the built gun, its muzzle flash and the laser pointer to the gun
// hand, and an inert copy of each to the hand of the ragdoll body that replaces the player at
// death. Remove undoes all of it, so a swap (Remove, then Anchor) leaves one subscription of each
// reload action.
#include <functional>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class AutoFireControlInputBasedOnGunSetting;
class CardSetting;
class IGunZoom;
class IShootAnimation;
class LaserPointerFactory;
class MuzzleFlashFactory;
class WeaponFactory;

class WeaponRequester final : public Engine::Component {
public:
    // Fields in declaration order; the factories and the shaker are looked up in the scene when
    // the requester starts if they are not set.
    int WeaponIndex = 0;  // not read
    Engine::Ref<Brannock::WeaponFactory> WeaponFactory;
    Engine::Ref<Brannock::LaserPointerFactory> LaserPointerFactory;
    Engine::Ref<Brannock::MuzzleFlashFactory> MuzzleFlashFactory;
    ICameraShaker* CameraShakeProjectile = nullptr;
    IShootAnimation* PlayAnimation = nullptr;
    IGunZoom* CameraZoom = nullptr;  // the scene's registered zoom when not set
    Engine::Ref<Engine::Transform> WeaponAnchor;
    Engine::Ref<Engine::Transform> WeaponAnchorForRagdoll;
    ILaserPointer* LaserPointer = nullptr;
    ILaserPointer* LaserPointerForRagdoll = nullptr;
    IStart* start = nullptr;                // not used
    IStop* end = nullptr;                   // not used
    ICameraShaker* cameraShaker = nullptr;  // not used
    IGun* Gun = nullptr;  // the live gun
    Engine::Ref<Brannock::AutoFireControlInputBasedOnGunSetting> AutoFireControlInputBasedOnGunSetting;
    IStart* fireStartEvent = nullptr;  // both the automatic fire component
    IStop* fireStopEvent = nullptr;
    std::vector<std::function<void()>> startReloadActionList;
    std::vector<std::function<void()>> endReloadActionList;
    IWeapon* currentWeapon = nullptr;
    Engine::Ref<Engine::GameObject> currentWeaponForRagdoll;
    Engine::Ref<Engine::GameObject> currentLaserPointer;
    Engine::Ref<Engine::GameObject> currentLaserPointerForRagdoll;
    Engine::Ref<Engine::GameObject> currentMuzzleFlash;
    Engine::Ref<Engine::GameObject> currentMuzzleFlashForRagdoll;

    // Gun index = weapon card type - 100, ammunition index = ammunition card type - 200.
    void Anchor(const CardSetting& weaponCard, const CardSetting& ammoCard);
    void Anchor(int weaponIndex, int ammoIndex);
    void AnchorForRagdoll(int weaponIndex, int ammoIndex);
    void Remove();

    // The live gun's object (null when none stands).
    [[nodiscard]] Engine::GameObject* CurrentWeaponObject() const { return currentWeaponObject_.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindPartners();
    void Unsubscribe();

    Engine::Ref<Engine::GameObject> currentWeaponObject_;
    std::vector<Engine::ListenerId> startReloadIds_;
    std::vector<Engine::ListenerId> endReloadIds_;
};

// The stage driver's one entry point for a new gun or ammunition: Remove, then Anchor.
namespace Player {
class WeaponAndAmmoSwaper final : public Engine::Component {
public:
    Engine::Ref<Brannock::WeaponRequester> WeaponRequester;
    const CardSetting* WeanponCardSetting = nullptr;  // not read
    const CardSetting* AmmoCardSetting = nullptr;     // not read

    void Swap(const CardSetting& weanponCardSetting, const CardSetting& ammoCardSetting);

protected:
    void Awake() override;
};
}  // namespace Player

}  // namespace VeldmarkStudio::Brannock
