#include "player/projectiles/projectile_launcher.h"

#include <array>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/log/log.h"
#include "player/gun_settings.h"
#include "player/handheld_controller.h"
#include "player/projectiles/exploding_projectile.h"
#include "pooling/pool_manager.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

// Milliseconds of vibration per shot for the player's four guns.
constexpr std::array<std::int64_t, 4> kVibrationByGun{20, 40, 20, 50};

// The shotgun's pellets draw their force from 1000 below the lower bound.
constexpr float kPelletForceDrop = 1000.0f;

constexpr int kMuzzlePoolSize = 3;
constexpr int kShellPoolSize = 3;
constexpr int kProjectilePoolSize = 3;
constexpr int kPelletPoolSize = 8;

}  // namespace

ProjectileLauncher::ProjectileLauncher() {
    // Long enough for every gun and ammunition name, so the name is built without allocating.
    stringBuilder.reserve(64);
}

void ProjectileLauncher::Awake() {
    // The gun component adds the launcher to a finished model, so the locators are already there.
    SetModelLocator();
}

void ProjectileLauncher::Start() { SetModelLocator(); }

void ProjectileLauncher::OnDestroy() {
    OnDestory();
    Unsubscribe();
}

void ProjectileLauncher::Unsubscribe() {
    if (startSource_ != nullptr && (!startOwned_ || startOwner_.get() != nullptr)) startSource_->RemoveListener(startListener_);
    if (stopSource_ != nullptr && (!stopOwned_ || stopOwner_.get() != nullptr)) stopSource_->RemoveListener(stopListener_);
    startSource_ = nullptr;
    stopSource_ = nullptr;
    startOwner_ = nullptr;
    stopOwner_ = nullptr;
}

void ProjectileLauncher::Initilized() { SetModelLocator(); }

void ProjectileLauncher::OnDestory() { StopAllCoroutines(); }

void ProjectileLauncher::SetModelLocator() {
    Engine::Transform* root = transform();
    spawnLocator = nullptr;
    spawnLocatorMuzzleFlare = nullptr;
    shellLocator = nullptr;
    for (Engine::Transform* child : root->children()) {
        const std::string& n = child->gameObject()->name();
        if (n == "Locator" && !spawnLocator) spawnLocator = child;
        else if (n == "MuzzleLocator" && !spawnLocatorMuzzleFlare) spawnLocatorMuzzleFlare = child;
        else if (n == "ShellLocator" && !shellLocator) shellLocator = child;
    }
    shotgunLocator.clear();
    if (Engine::Transform* locator = spawnLocator.get(); locator != nullptr && locator->childCount() > 0) {
        locator->ForEachDepthFirst([this](Engine::Transform& t) { shotgunLocator.emplace_back(&t); });
    }
}

void ProjectileLauncher::SetInputEventHandler(IStart* start, IStop* stop) {
    Unsubscribe();
    if (start != nullptr) {
        startSource_ = &start->StartEvent();
        startListener_ = startSource_->AddListener(this, &ProjectileLauncher::StartFiring);
        auto* owner = dynamic_cast<Engine::Component*>(start);
        startOwner_ = owner;
        startOwned_ = owner != nullptr;
    }
    if (stop != nullptr) {
        stopSource_ = &stop->StopEvent();
        stopListener_ = stopSource_->AddListener(this, &ProjectileLauncher::StopFiring);
        auto* owner = dynamic_cast<Engine::Component*>(stop);
        stopOwner_ = owner;
        stopOwned_ = owner != nullptr;
    }
}

void ProjectileLauncher::StartFiring() {
    firing = true;
    StopCoroutine(_updateFrame);
    _updateFrame = StartCoroutine(UpdateFrame(), "UpdateFrame");
}

void ProjectileLauncher::StopFiring() {
    StopCoroutine(_updateFrame);
    _updateFrame = {};
    firing = false;
    firingTimer = 0.0f;
}

bool ProjectileLauncher::IsFiringRoutineRunning() const { return IsCoroutineRunning(_updateFrame); }

void ProjectileLauncher::ReloadAmmo() { Engine::Debug::Log("ProjectileLauncher.ReloadAmmo()"); }
void ProjectileLauncher::UseAmmo() { Engine::Debug::Log("ProjectileLauncher.UseAmmo()"); }

Engine::Routine ProjectileLauncher::UpdateFrame() {
    // A start lands part-way through a frame, so that frame's time is no part of the first
    // cooldown: the player's first shot comes one frame after the steady gap (the stop reset the
    // timer). A thrower's first shot leaves at once and its frame counts, like any shot's.
    std::int64_t lastPass = Engine::Time::frameCount();
    if (isMonsterWeapon) {
        Shoot();
        firingTimer = 0.0f;
        if (firing) firingTimer += Engine::Time::deltaTime();
    }
    while (true) {
        // One pass per frame, at its end: a routine started before a frame's end-of-frame pass
        // would otherwise resume in that same frame and count its time twice.
        do {
            co_await Engine::Wait::EndOfFrame();
        } while (Engine::Time::frameCount() == lastPass);
        lastPass = Engine::Time::frameCount();
        if (gunSetting != nullptr && gunSetting->rapidFire) {
            if (!firing) {
                co_await Engine::Wait::NextFrame();
                continue;
            }
            if (firingTimer > gunSetting->rapidFireCooldown) {
                Shoot();
                firingTimer = 0.0f;
            }
        }
        if (firing) firingTimer += Engine::Time::deltaTime();
    }
}

const std::string& ProjectileLauncher::BuildSoundName(int weaponType, ProjectileSettings::AmmoType ammoType) {
    stringBuilder.clear();
    stringBuilder += "CustomEvent_Fire";
    // A value without a name reads as its number, as the enumeration prints it.
    const auto gun = static_cast<ProjectileSettings::GunType>(weaponType);
    const std::string_view gunName = ProjectileSettings::GunTypeNameView(gun);
    if (gunName.empty()) stringBuilder += ProjectileSettings::GunTypeName(gun);
    else stringBuilder += gunName;
    stringBuilder += "With";
    const std::string_view ammoName = ProjectileSettings::AmmoTypeNameView(ammoType);
    if (ammoName.empty()) stringBuilder += ProjectileSettings::AmmoTypeName(ammoType);
    else stringBuilder += ammoName;
    return stringBuilder;
}

void ProjectileLauncher::MakeSound(int weaponType, ProjectileSettings::AmmoType ammoType) {
    // Monster sources (100 and above) are silent here: their attacks play their own sounds.
    if (weaponType < 100) {
        BuildSoundName(weaponType, ammoType);
        Engine::Audio::FireCustomEvent(stringBuilder, transform()->position());
    }
    stringBuilder.clear();
}

void ProjectileLauncher::Shoot() {
    _triggerEvent.Invoke();

    const int gunIndex = gunSetting != nullptr ? gunSetting->Index() : -1;
    if (GlobalDataController::Instance != nullptr && GlobalDataController::Instance->VibrationValue()) {
        if (gunIndex >= 0 && gunIndex < static_cast<int>(kVibrationByGun.size())) {
            vibrateValue = kVibrationByGun[static_cast<std::size_t>(gunIndex)];
        }
        if (auto* handheld = Common::HandheldController::Instance; handheld != nullptr && handheld->MyVibrate != nullptr) {
            // A phone without a vibrator (or a failing service) must not cost the shot.
            try {
                handheld->MyVibrate->DoVibrate(vibrateValue);
            } catch (...) {
            }
        }
    }

    if (projectileSetting == nullptr) return;
    MakeSound(gunIndex, projectileSetting->ammoType);

    PoolManager* pools = PoolManager::Instance;
    if (pools == nullptr) return;

    Engine::Transform* muzzle = spawnLocatorMuzzleFlare.get();
    if (projectileSetting->hasMuzzleFlare && muzzle != nullptr) {
        pools->MakePool(projectileSetting->muzzleflare, isMonsterWeapon ? nullptr : muzzle, kMuzzlePoolSize);
        const Engine::Quaternion muzzleRotation = muzzle->rotation();
        pools->Spawn(projectileSetting->muzzleflare, muzzle->position(), muzzleRotation);
        const Engine::Vector3 e = muzzleRotation.eulerAngles();
        for (const std::string& extra : projectileSetting->muzzleflareExtra) {
            pools->MakePool(extra, nullptr, kMuzzlePoolSize);
            pools->Spawn(extra, muzzle->position(), Engine::Quaternion::Euler(e.x, e.y + 90.0f, e.z));
        }
    }
    if (projectileSetting->hasShells) {
        if (Engine::Transform* shell = shellLocator.get()) {
            pools->MakePool(projectileSetting->shellTemplate, nullptr, kShellPoolSize);
            pools->Spawn(projectileSetting->shellTemplate, shell->position(), shell->rotation());
        }
    }

    if (gunSetting != nullptr && gunSetting->shotgunBehavior) {
        result = static_cast<int>(pools->MakePool(projectileSetting->bombTemplate, nullptr, kPelletPoolSize));
        const int pellets = std::min(gunSetting->shotgunPellets, static_cast<int>(shotgunLocator.size()));
        for (int i = 0; i < pellets; ++i) {
            Launch(shotgunLocator[static_cast<std::size_t>(i)].get(), projectileSetting->min - kPelletForceDrop,
                   projectileSetting->max, kPelletPoolSize);
            rocketInstanceShotgun = rocketInstance.get();
        }
    } else {
        result = static_cast<int>(pools->MakePool(projectileSetting->bombTemplate, nullptr, kProjectilePoolSize));
        Launch(spawnLocator.get(), projectileSetting->min, projectileSetting->max, kProjectilePoolSize);
    }
}

void ProjectileLauncher::Launch(Engine::Transform* locator, float minForce, float maxForce, int) {
    if (locator == nullptr) return;
    PoolManager* pools = PoolManager::Instance;
    poolObject = pools->Spawn(projectileSetting->bombTemplate, locator->position(), locator->rotation());
    if (poolObject == nullptr) return;
    auto* projectile = dynamic_cast<ExplodingProjectile*>(poolObject);
    explodingProjectile = projectile;
    const float m = Engine::Random::Range(minForce, maxForce);
    // The content's forces are tuned for a 0.02 s physics step.
    const float step = Engine::Time::fixedDeltaTime();
    forceValue = locator->forward() * (m * (1.0f / step) * 0.02f);
    Engine::Rigidbody* body = projectile != nullptr ? projectile->thisRigidbody.get() : nullptr;
    if (body == nullptr) {
        if (auto* component = dynamic_cast<Engine::Component*>(poolObject)) body = component->GetComponent<Engine::Rigidbody>();
    }
    if (body != nullptr) {
        rocketInstance = body;
        body->AddForce(forceValue);
    }
    // Only a projectile carries the shot's source.
    if (projectile == nullptr) return;
    projectile->playerShoted = projectileSetting->playerShoted;
    projectile->GunType = projectileSetting->gunType;
}

}  // namespace VeldmarkStudio::Brannock
