#pragma once
// A throwing monster's launcher, on its "ProjectileLauncher" anchor: each Fire() makes the
// record's projectile at the "Locator" child and throws it at the target where it stands. How
// hard it throws is drawn between the projectile record's force bounds, as the guns do, so no two
// throws fly alike; the arm picks the elevation that brings that throw down on the target, and a
// target beyond the throw's reach gets the farthest throw it has (it falls short).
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
    // Records without force bounds: throws take between these seconds of flight (near targets
    // get the short ones).
    static constexpr float kMinFlight = 0.6f;
    static constexpr float kMaxFlight = 1.4f;
    // A launch force f gives a body of mass m the speed f * kForceToSpeed / m, whatever the
    // physics step (the guns' force is scaled by 0.02 / step and acts over one step).
    static constexpr float kForceToSpeed = 0.02f;
    // Copies of a projectile kept in the stage's pool (a throw in the air is reused at worst). A
    // stage's horde of 200 has kept more than a dozen in the air at once.
    static constexpr int kPooledThrows = 24;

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
    // The launch velocity of `speed` that comes down on `to` by the flatter of the two arcs; when
    // `to` is out of that speed's reach, the farthest throw towards it (45 degrees on level
    // ground). `g` points down.
    [[nodiscard]] static Engine::Vector3 ThrowVelocity(Engine::Vector3 from, Engine::Vector3 to, float speed,
                                                       Engine::Vector3 g);
    // The speed of the last throw (0 before the first).
    [[nodiscard]] float LastSpeed() const { return lastSpeed_; }

private:
    float lastSpeed_ = 0.0f;
};

}  // namespace VeldmarkStudio::Brannock
