#pragma once
// Builds the player's gun in the hand from a gun type and an ammunition type: a working copy of
// the gun record with the cards applied, the model under the hand, the gun component and its
// launcher, and every listener the rest of the game hangs on a shot, in this order: the gun's
// ammunition count, the muzzle flash, the HUD, the ammunition bar, the camera shake, the screen
// flash (the shoot animation is added last by the weapon requester).
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

namespace Content {
class ContentPack;
}
class AutoFireControlInputBasedOnGunSetting;
class CardSetting;
class Gun;
class MuzzleFlash;

class WeaponFactory final : public Engine::Component {
public:
    class ProjectileData {
    public:
        std::vector<ProjectileSettings*> _projectileSettings;  // by gun type
    };

    // The asset records (not owned; the content pack keeps them).
    std::vector<GunSettings*> _gunSettings;    // by gun type
    std::vector<ProjectileData> projectileDatas;  // by ammunition type: 0 Bullet, 1 Laser, 2 Plasma
    // The guns built that still stand, in build order: a swapped-away gun leaves both lists as
    // soon as its destruction is asked for, so no entry ever points at a destroyed gun.
    std::vector<IGun*> Guns;
    std::vector<IWeapon*> Weapons;
    Engine::Ref<Engine::GameObject> _weapon;  // the last model
    IWeapon* _iWeapon = nullptr;
    IGun* _iGun = nullptr;

    // Takes the four guns and the projectile grid of the pack.
    void SetContent(const Content::ContentPack& pack);

    // gunType 0-3, ammoType an index of projectileDatas (caller errors otherwise). Returns the
    // gun; also through iGun. autoFire gets the gun's base reload time.
    IWeapon* MakeWeapon(IStart* start, IStop* stop, ICameraShaker* cameraShaker, std::function<void()> ammoEmpty,
                        IGun*& iGun, Engine::Transform* joint, int gunType, int ammoType, bool useLaserPointer,
                        MuzzleFlash* muzzleFlashProjector, Engine::GameObject* player,
                        AutoFireControlInputBasedOnGunSetting*& autoFireControlInputBasedOnGunSetting);
    // The inert copy of the model for the ragdoll's hand: no gun component, no launcher.
    Engine::GameObject* MakeWeaponForRagdoll(Engine::Transform* joint, int gunType);
    // projectileDatas[ammo index]._projectileSettings[gun index] of the two cards.
    [[nodiscard]] ProjectileSettings* GetProjectileSettings(const CardSetting& weaponCard, const CardSetting& ammoCard) const;
    [[nodiscard]] ProjectileSettings* GetProjectileSettings(int gunType, int ammoType) const;

    // Whether the gun at Guns[i] still stands.
    [[nodiscard]] bool IsGunAlive(std::size_t i) const;
    // Drops from Guns and Weapons every gun that is gone or being destroyed (the weapon requester
    // calls it when it removes a gun; each build calls it too).
    void ForgetDestroyedGuns();

private:
    // Working records outlive their guns: the game state and the HUD may still point at one.
    std::vector<std::unique_ptr<GunSettings>> workingRecords_;
    std::vector<Engine::Ref<Gun>> built_;
};

}  // namespace VeldmarkStudio::Brannock
