#pragma once
// A monster's death. On every hit it checks the health left; the first fatal hit (one only, even
// when two land in the same step) cuts every listener of the damaged event, tells the player and
// the monster, swaps the animated body for its ragdoll pushed according to the weapon, leaves blood
// and the death effect, counts the kill for the selected gun, ammunition and character, and some
// seconds later floats the body up and has the monster removed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monsters/damage_interfaces.h"
#include "monsters/health/childs_transform.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock {

class Monster;
class CopyComponets;
class RegdollController;
class NavMeshController;
class DoZeroGravity;
class IBlink;
class IMonsterSettings;

// The player controller's monster-dead event, reached through a hook until the controller exists.
struct MonsterDeathHooks {
    std::function<void()> MonsterDeadEvent;
    [[nodiscard]] static MonsterDeathHooks& Current();
};

class DoDie final : public Engine::Component {
public:
    static constexpr const char* kNoMonsterLog = "DoDie. 몬스터가 Null임";
    static constexpr const char* kNoDestoryLog = "ICanDestory Null!!. 해당 오브젝트를 세팅 해주세요.";
    static constexpr float kBoomRadius = 1.5f;
    static constexpr float kHeavenMin = 2.5f;
    static constexpr float kHeavenMax = 4.5f;
    static constexpr float kDestoryDelay = 2.5f;
    static constexpr int kBloodEvery = 6;
    // Copies of each blood effect in the stage's pool: a few bodies bleed at once, each on a few bones.
    static constexpr int kPooledBlood = 16;
    // Copies of a kind's death effect: a pool of one grew by a copy at each death that came
    // while another's effect still showed.
    static constexpr int kPooledDeaths = 12;

    // The push a killing blow of a weapon kind gives the ragdoll.
    struct Push {
        bool Apply = false;
        float Power = 0.0f;
        Engine::Vector3 Centre;
    };
    // Pistol 20, shotgun 30, assault rifle 25, sniper rifle 40, explosions 50 at the hit; air
    // strikes 50 from under the monster (its x and z, y = -1); monster weapons none.
    [[nodiscard]] static Push PushFor(ProjectileSettings::GunType gunType, Engine::Vector3 hit,
                                      Engine::Vector3 monsterPosition);

    DoDie() = default;
    DoDie(const DoDie& other)
        : Engine::Component(other), NavMeshModel(other.NavMeshModel), BloodingEffects(other.BloodingEffects),
          To(other.To) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    Engine::Ref<Engine::GameObject> NavMeshModel;  // the animated body, hidden at death
    CopyComponets* copyComponets = nullptr;
    RegdollController* regdollController = nullptr;
    NavMeshController* navMeshController = nullptr;
    Monster* monster = nullptr;
    IHaveHealth* haveHealth = nullptr;
    DoZeroGravity* doZeroGravity = nullptr;
    IBlink* blink = nullptr;
    ICanDestory* canDestory = nullptr;
    IMonsterSettings* monsterSettings = nullptr;
    Push boom;  // the last push given
    Engine::Event<Engine::Vector3> OnDieEvent;
    Engine::Event<Engine::Vector3> GoHeavenEvent;
    std::vector<std::string> BloodingEffects;  // effect templates
    Engine::Ref<Common::ChildsTransform> To;   // the ragdoll's transforms
    bool isZero = false;

    // On the damaged event, after the health bar.
    void CheckHealth(int damage, Engine::Vector3 hit, std::string keyValue, ProjectileSettings::GunType gunType);
    void Die(Engine::Vector3 hit, ProjectileSettings::GunType gunType);
    void GoToHeaven();

protected:
    void Awake() override;

private:
    void Bleed();
    void CountKill();
};

}  // namespace VeldmarkStudio::Brannock
