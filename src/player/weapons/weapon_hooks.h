#pragma once
// What the weapons call on parts that other folders build (the upper-body animation, the camera
// zoom, the HUD, the screen flash, the damage numbers). Each of those implements its interface
// and registers itself here when its scene object wakes (and clears the slot when it goes); an
// empty slot is skipped, so guns fire in a scene that lacks any of them.
namespace VeldmarkStudio::Brannock {

class GunSettings;

// The player's upper-body shoot and reload animation.
class IShootAnimation {
public:
    virtual ~IShootAnimation() = default;
    virtual void Shoot() = 0;
    virtual void Reload() = 0;
    // The gun type whose reload trigger Reload sets (0-3).
    virtual void SetGunType(int gunType) = 0;
};

// The camera's zoom per gun type and while reloading.
class IGunZoom {
public:
    virtual ~IGunZoom() = default;
    virtual void ReloadZoom() = 0;
    virtual void ZoomReset() = 0;
    virtual void SetZoomIndex(int index) = 0;
    virtual void SetSelectGunIndex(int gunType) = 0;
};

// The HUD's ammunition display.
class IAmmoPresenter {
public:
    virtual ~IAmmoPresenter() = default;
    virtual void SetModel(GunSettings* workingRecord) = 0;
    virtual void UpdateAmmo() = 0;  // on every shot
    virtual void RechargeAmmoBasedOnReloadsTime() = 0;  // on every empty magazine
    virtual void ResetAmmo() = 0;
};

// The screen flash shown on every shot.
class IShotFlash {
public:
    virtual ~IShotFlash() = default;
    virtual void Show() = 0;
};

// The big floating damage number of a projectile hit.
class IDamageMessage {
public:
    virtual ~IDamageMessage() = default;
    virtual void Show(int damage, bool critical, float endValue) = 0;
};

// The scene's registered parts (all null until their owners register).
struct WeaponSceneHooks {
    static inline IGunZoom* CameraZoom = nullptr;
    static inline IAmmoPresenter* PlayerCanvas = nullptr;
    static inline IShotFlash* FlashEffect = nullptr;
    static inline IDamageMessage* TextMessages = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
