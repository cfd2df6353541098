/*
 * Plays recoil on the gun's look. Awake records the rest pose, Start finds the gun above and
 * subscribes to its launcher, and each shot then jumps to the kicked pose and eases back.
 */
#include "player/weapons/gun_animation.h"

#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "player/projectiles/projectile_launcher.h"
#include "player/weapons/weapon_interfaces.h"

namespace VeldmarkStudio::Brannock::Weapon {

void GunAnimation::Awake() {
    InitRotation = transform()->localRotation();
    InitPosition = transform()->localPosition();
}

void GunAnimation::Start() {
    // The gun sits on the model's root, above the pivot the look hangs from.
    Engine::Transform* parent = transform()->parent();
    iGun = parent != nullptr ? parent->GetComponentInParent<IGun>() : nullptr;
    if (iGun == nullptr) return;
    if (ProjectileLauncher* launcher = iGun->GetProjectileLauncher()) {
        launcher->TriggerEvent().AddListener(this, &GunAnimation::Action);
    }
}

void GunAnimation::Action() {
    Engine::Transform* t = transform();
    // Shots can come faster than recoverTime, and an unfinished return would pull against the new
    // kick.
    Engine::Tween::KillTweensOf(t);
    const float r = Engine::Random::Range(horizontalRecoil.x, horizontalRecoil.y);
    // The yaw is absolute: a random -5 to 10 plus 90 gives 85 to 100 degrees.
    t->SetLocalRotation(Engine::Quaternion::Euler(-verticalRecoil, r + 90.0f, 0.0f));
    Engine::Tween::LocalRotate(t, InitRotation.eulerAngles(), recoverTime).SetEase(Engine::Ease::OutSine);
    // Measured from the rest position, not the current one, so rapid fire does not push the gun
    // further back with each shot.
    t->SetLocalPosition(InitPosition - Engine::Vector3{backRecoil, 0.0f, 0.0f});
    Engine::Tween::LocalMove(t, InitPosition, recoverTime).SetEase(Engine::Ease::OutSine);
}

}  // namespace VeldmarkStudio::Brannock::Weapon
