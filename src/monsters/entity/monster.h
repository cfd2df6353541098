#pragma once
// The component on every monster. It waits for the player, then assembles the monster's
// behaviour from modules chosen by its identity (a ZombieFSM with a driving, an animator and an
// attack module, and for named monsters a mode module and the template's anger controller), and
// it reacts to hits and to death.
//
// What the death handling calls: when a fatal hit is handled, call Die() (state machine dead and
// shut down, out of MonsterList, kill counted, gem for a named monster), then Destory(delay) to
// remove the body later. Damage taken before SpawnComplete must be ignored.
#include <memory>
#include <string_view>

#include "monsters/character_mode_module.h"
#include "monsters/damage_interfaces.h"
#include "monsters/monster_parts.h"
#include "platform/runtime/component.h"
// Users of a Monster reach its partners by GetComponent, whose definition lives here.
#include "platform/runtime/game_object.h"
#include "platform/runtime/object.h"
#include "platform/pool/object_pool.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
class ObjectPool;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MonsterSettings;
class IFiniteStateMachine;
class IAngerController;
class ICharacterAttackModule;
class ICharacterDrivingModule;
class ZombieFSM;

class Monster : public Engine::Component,
                public IHaveHit,
                public ICanDestory,
                public ISpawnHandler,
                public IMonsterSettings,
                public Engine::IPoolable {
public:
    Monster() = default;
    Monster(const Monster& other);
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    MonsterSettings* monsterSettings = nullptr;  // the record (shared, or a named monster's copy)
    Engine::Ref<Engine::GameObject> Target;      // the player, once found
    IFiniteStateMachine* FSM = nullptr;          // the ZombieFSM added at assembly
    IBlink* blink = nullptr;
    IConnect* connect = nullptr;
    IHaveHealth* haveHealth = nullptr;
    IAirStrikeGauge* angerGaugePresenter = nullptr;
    Engine::Event<> spawnEvent;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(1.0f);
    IAngerController* angerController = nullptr;
    Engine::Transform* projectileLauncherTransform = nullptr;
    bool SpawnComplete = false;
    // Named for its kind and carrying its shadow: done once per body, by the factory, before the
    // body first spawns when its pool is filled ahead of the stage.
    bool Furnished = false;

    [[nodiscard]] MonsterSettings* MonsterSettingsRecord() const { return monsterSettings; }
    void SetMonsterSettings(MonsterSettings* settings) { monsterSettings = settings; }

    // IHaveHit
    [[nodiscard]] Engine::GameObject* Me() const override;
    // Blink, fill the air-strike gauge, and the hit sound.
    void Hit(Engine::Vector3 hitPositon) override;
    void HitByGlobalDamage() override {}
    // ICanDestory: disconnects and destroys the monster after `deley` seconds of game time.
    void Destory(float deley) override;
    // ISpawnHandler
    [[nodiscard]] Engine::Event<>& SpawnEvent() override { return spawnEvent; }
    // IMonsterSettings
    [[nodiscard]] MonsterSettings* GetMonsterSettings() const override { return monsterSettings; }

    // A fatal hit was handled: the machine is marked dead and shut down, anger is switched off,
    // the monster leaves MonsterList, the stage's kill count grows, a named monster drops a gem.
    void Die();
    [[nodiscard]] bool IsNamedMonster() const;
    // Connected to the mode module's activate-mode event.
    void AngerControl(ICharacterModeModule::Mode mode);
    // Builds the modules by identity and starts the state machine (runs once the player is found).
    void Initialize();

    // The child's attack-end event (fired by the attack animation), found at assembly.
    [[nodiscard]] Engine::Event<>* AttackEndEvent() const { return attackEndEvent_; }
    [[nodiscard]] bool IsDeadMonster() const { return dead_; }

    // A monster handed out by a pool goes back to it when removed instead of being destroyed.
    void SetPool(Engine::ObjectPool* pool) { pool_ = pool; }
    [[nodiscard]] Engine::ObjectPool* Pool() const { return pool_.get(); }
    // How many times this object has been spawned (a pooled copy counts every reuse).
    [[nodiscard]] int Spawns() const { return spawns_; }
    // IPoolable: a copy spawned again is alive, unassembled until the player is found, with its
    // death undone; its modules are kept (the attack rebuilt when the record's level changed).
    void OnTakenFromPool() override;
    void OnReturnedToPool() override {}
    // A pooled copy that has not spawned yet builds now what its first spawn would (its modules
    // against `player`, its death parts' lists), so that spawn costs no more than a reuse.
    void Prepare(Engine::GameObject* player);

    // The two helpers nothing in the stage calls: the nearest and a random object with `tag`.
    [[nodiscard]] Engine::GameObject* FindNearestWithTag(std::string_view tag) const;
    [[nodiscard]] Engine::GameObject* FindRandomWithTag(std::string_view tag) const;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine WaitForPlayer();
    [[nodiscard]] Engine::Transform* MakeProjectileLauncher(bool named);
    [[nodiscard]] std::unique_ptr<ICharacterDrivingModule> MakeDrivingModule(Engine::Transform* targetTransform);
    [[nodiscard]] std::unique_ptr<ICharacterAttackModule> MakeAttackModule(bool named);
    // The modules built and the machine set up (Initialize and Prepare).
    void Assemble();
    // The second and later spawns of a pooled copy: the kept machine started again.
    void Reassemble();

    Engine::Event<>* attackEndEvent_ = nullptr;
    bool dead_ = false;
    Engine::Ref<Engine::ObjectPool> pool_;
    ZombieFSM* zombieFsm_ = nullptr;
    int spawns_ = 0;
    int assembledLevel_ = -1;                        // the record's level the attack module was built for
    Engine::GameObject* assembledFor_ = nullptr;     // and the player it was built against (compared only)
};

}  // namespace VeldmarkStudio::Brannock
