#pragma once
// How a monster's attack and mode modules and the combat parts of its template are made. The
// monster entity assembles a monster from its record but leaves these pieces to the attack,
// named-monster and health code, which installs its makers once at start-up
// (MonsterModuleMakers::Current()). A missing maker is tolerated: the monster assembles without
// that piece (and says so once in the log), so the horde can be watched before combat exists.
#include <functional>
#include <memory>

#include "platform/runtime/event.h"

namespace Engine {
class GameObject;
class Transform;
struct BodyRig;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
class IHaveHit;
class IHaveHealth;
class ICharacterAttackModule;
class ICharacterModeModule;
class IFiniteStateMachine;

// What a melee attack module is made from.
struct MeleeAttackParts {
    MonsterSettings* settings = nullptr;
    IHaveHit* targetHit = nullptr;          // the player's
    IHaveHealth* targetHealth = nullptr;    // the player's
    Engine::Event<>* attackEndEvent = nullptr;  // the attack animation's hit frame
    Engine::Transform* me = nullptr;
    Engine::Transform* target = nullptr;
    bool isNamed = false;
};

// What a throw attack module is made from.
struct ThrowAttackParts {
    MonsterSettings* settings = nullptr;
    IHaveHit* targetHit = nullptr;
    IHaveHealth* targetHealth = nullptr;
    Engine::Transform* launcherAnchor = nullptr;  // "ProjectileLauncher" with its three locators
    Engine::Event<>* attackEndEvent = nullptr;
    bool isNamed = false;
};

// What a named monster's mode module is made from (the entity passes 10, 5, 5 and 1).
struct NamedModeParts {
    float normalModeTime = 10.0f;
    float normalModeMinTime = 5.0f;
    float angerModeTime = 5.0f;
    float decreaseValue = 1.0f;
    IFiniteStateMachine* finiteStateMachine = nullptr;
};

struct MonsterModuleMakers {
    std::function<std::unique_ptr<ICharacterAttackModule>(const MeleeAttackParts&)> Melee;
    std::function<std::unique_ptr<ICharacterAttackModule>(const ThrowAttackParts&)> Throw;
    std::function<std::unique_ptr<ICharacterModeModule>(const NamedModeParts&)> NamedMode;
    // Called once per monster template after its body, collider, agent and `Monster` are in
    // place: adds the health bar (listed before the death component), the death component with
    // its ragdoll, and for named monsters the anger controller and the boss-bar bridge.
    std::function<void(Engine::GameObject& monster, const Engine::BodyRig& body, MonsterSettings& settings)>
        DecorateTemplate;

    // The game's makers (empty until installed).
    [[nodiscard]] static MonsterModuleMakers& Current();
};

}  // namespace VeldmarkStudio::Brannock
