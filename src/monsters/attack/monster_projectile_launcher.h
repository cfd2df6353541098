#pragma once
// A throwing monster's launcher, on its "ProjectileLauncher" anchor: each Fire() makes the
// record's projectile at the "Locator" child and throws it in an arc that comes down on the
// target where it stands. The launch figures of the projectile record bound how hard it throws.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class ProjectileSettings;
class GunSettings;

class MonsterProjectileLauncher final : public Engine::Component {
public:
    // Throws take between these seconds of flight (near targets get the short ones).
    static constexpr float kMinFlight = 0.6f;
    static constexpr float kMaxFlight = 1.4f;
    // Copies of a projectile kept in the stage's pool (a throw in the air is reused at worst).
    static constexpr int kPooledThrows = 6;

    MonsterProjectileLauncher() = default;
    MonsterProjectileLauncher(const MonsterProjectileLauncher& other)
        : Engine::Component(other), projectileSettings(other.projectileSettings), gunSettings(other.gunSettings),
          IsMonsterWeapon(other.IsMonsterWeapon) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    ProjectileSettings* projectileSettings = nullptr;
    GunSettings* gunSettings = nullptr;
    bool IsMonsterWeapon = false;
    Engine::Ref<Engine::Transform> Target;

    // Throws one projectile at the target; nothing without a projectile record, template or target.
    Engine::GameObject* Fire();
    // The launch velocity that carries a body from `from` to `to` in `seconds` under gravity `g`.
    [[nodiscard]] static Engine::Vector3 ArcVelocity(Engine::Vector3 from, Engine::Vector3 to, float seconds,
                                                     Engine::Vector3 g);
};

}  // namespace VeldmarkStudio::Brannock
