/*
 * Brings a monster to life, lets it take hits and die, and then returns its body to a pool or
 * destroys it. Start, or OnTakenFromPool for a body used before, runs WaitForPlayer, which ends in
 * Initialize while FSM is null and in Reassemble once a machine is kept. Both need monsterSettings
 * by then, because without it they return before raising spawnEvent and setting SpawnComplete. The
 * dead_ flag lets Die take effect once per spawn, until the next reuse clears it.
 */
#include "monsters/entity/monster.h"

#include "cards/damage_calculator.h"
#include "monsters/anger_controller.h"
#include "monsters/character_attack_module.h"
#include "monsters/character_mode_module.h"
#include "monsters/driving/jump_attack_zombie_driving_module.h"
#include "monsters/driving/walk_zombie_driving_module.h"
#include "monsters/entity/animation_event.h"
#include "monsters/entity/growl_loop.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/entity/monster_list.h"
#include "monsters/entity/monster_reuse.h"
#include "monsters/fsm/zombie_animator_module.h"
#include "monsters/fsm/zombie_fsm.h"
#include "monsters/monster_module_makers.h"
#include "monsters/monster_settings.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/navigation/navigation.h"
#include "player/jump_controller.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/transform.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using ID = MonsterSettings::MonsterID;

enum class DrivingKind { Walk, Throw, Jump, Rush };
enum class AttackKind { Melee, Throw };

// Driving and attack are chosen separately, so a monster can walk like the default kind and still
// throw, as Diogo does.
struct Assembly {
    DrivingKind driving;
    AttackKind attack;
};

// Which modules each identity is built from.
[[nodiscard]] Assembly AssemblyOf(ID id) {
    // Initialize builds the launcher and MakeAttackModule picks the maker from this same answer,
    // so the two cannot disagree. An id with no case here walks and fights in melee.
    switch (id) {
        case ID::ThrowZombie:
        case ID::HoboZombie:
        case ID::TruckerZombie: return {DrivingKind::Throw, AttackKind::Throw};
        case ID::FarmerDaughterZombie:
        case ID::Serena: return {DrivingKind::Jump, AttackKind::Melee};
        case ID::SoldierZombie:
        case ID::Webster: return {DrivingKind::Rush, AttackKind::Melee};
        case ID::Diogo:
        case ID::Todd:
        case ID::Ronald: return {DrivingKind::Walk, AttackKind::Throw};
        default: return {DrivingKind::Walk, AttackKind::Melee};
    }
}

// Says once per kind of missing piece that the monsters go without it.
void WarnOnce(bool& said, const char* what) {
    if (said) return;
    said = true;
    Engine::Debug::LogWarning(std::string("Monsters assemble without ") + what + ": no maker is installed");
}

}  // namespace

// A clone takes over just the record pointer and the wait. Target, FSM, the module pointers, dead_
// and spawns_ start at their defaults, so each copy assembles itself and counts its own spawns.
Monster::Monster(const Monster& other)
    : Engine::Component(other), monsterSettings(other.monsterSettings), WFS(other.WFS) {}

Engine::GameObject* Monster::Me() const { return gameObject(); }

// A monster without a record counts as not named, so Hit and Die can ask before one is set.
bool Monster::IsNamedMonster() const { return monsterSettings != nullptr && monsterSettings->IsNamed(); }

void Monster::Awake() {
    angerGaugePresenter = Engine::FindObjectOfType<IAirStrikeGauge>();
    haveHealth = GetComponent<IHaveHealth>();
}

void Monster::Start() { StartCoroutine(WaitForPlayer(), "WaitForPlayer"); }

Engine::Routine Monster::WaitForPlayer() {
    // The lookup comes before the wait and the test after it, so even a player found at once costs
    // one WFS, 1 second by default. If the third lookup is the first to succeed, the lookups fall
    // at about 0, 1 and 2 s and assembly follows at about 3 s.
    do {
        Target = Engine::GameObject::FindWithTag("Player");
        co_await WFS;
    } while (Target.get() == nullptr);
    if (FSM != nullptr) {
        Reassemble();
    } else {
        Initialize();
    }
}

Engine::Transform* Monster::MakeProjectileLauncher(bool named) {
    Engine::Transform* parent = transform();
    // The launcher hangs on the first child of the first child when both levels exist, otherwise
    // directly on the monster's own transform.
    if (parent->childCount() > 0 && parent->GetChild(0)->childCount() > 0) parent = parent->GetChild(0)->GetChild(0);
    Engine::GameObject* launcher = Engine::GameObject::Create("ProjectileLauncher", parent);
    Engine::Transform* t = launcher->transform();
    t->SetLocalPosition(Engine::Vector3(0.0f, named ? 0.6f : 1.0f, 0.0f));
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    for (const char* name : {"Locator", "MuzzleLocator", "ShellLocator"}) {
        Engine::GameObject::Create(name, t)->transform()->SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    return t;
}

// Reads the record without a null check; Initialize has already returned if there is none. The
// agent on the body is used if present and added if not, so each driving module gets one.
std::unique_ptr<ICharacterDrivingModule> Monster::MakeDrivingModule(Engine::Transform* targetTransform) {
    Engine::NavMeshAgent* agent = GetComponent<Engine::NavMeshAgent>();
    if (agent == nullptr) agent = gameObject()->AddComponent<Engine::NavMeshAgent>();
    const MonsterSettings& record = *monsterSettings;
    switch (AssemblyOf(record.MonsterId()).driving) {
        case DrivingKind::Throw:
            return std::make_unique<ThrowZombieDrivingModule>(agent, transform(), targetTransform, record);
        case DrivingKind::Jump:
            return std::make_unique<JumpAttackZombieDrivingModule>(agent, transform(), targetTransform, record);
        case DrivingKind::Rush:
            return std::make_unique<RushAttackZombieDrivingModule>(agent, transform(), targetTransform, record);
        // Walk leaves the switch for the return below, which also gives the function a result on
        // every path.
        case DrivingKind::Walk: break;
    }
    return std::make_unique<WalkZombieDrivingModule>(agent, transform(), targetTransform, record);
}

void Monster::Initialize() {
    if (monsterSettings == nullptr) {
        Engine::Debug::Log("monsterSettings null ");
        return;  // nothing to build from
    }
    if (FSM != nullptr) return;  // assembled already
    static bool saidMode = false;

    // Has to come before MakeAttackModule, which hands attackEndEvent_ to the makers; it stays
    // null when no child has an AnimationEvent.
    if (AnimationEvent* events = GetComponentInChildren<AnimationEvent>()) attackEndEvent_ = &events->AttackEndEvent;
    ZombieFSM* fsm = gameObject()->AddComponent<ZombieFSM>();
    // Both pointers name the same component: FSM is the interface and the mark that assembly has
    // begun, while zombieFsm_ keeps the concrete type that Reassemble needs for
    // ReplaceAttackModule and Restart.
    FSM = fsm;
    zombieFsm_ = fsm;
    assembledLevel_ = monsterSettings->Level();

    // Initialize is public and can run before a player is found; the modules are then built with a
    // null target transform.
    Engine::GameObject* const player = Target.get();
    Engine::Transform* const targetTransform = player != nullptr ? player->transform() : nullptr;
    const bool named = IsNamedMonster();
    MonsterModuleMakers& makers = MonsterModuleMakers::Current();

    auto animator = std::make_unique<ZombieAnimatorModule>(GetComponentInChildren<Engine::Animator>());
    auto driving = MakeDrivingModule(targetTransform);
    // The launcher must exist before the next line, because the throw maker receives
    // projectileLauncherTransform as it stands at that moment.
    if (AssemblyOf(monsterSettings->MonsterId()).attack == AttackKind::Throw) projectileLauncherTransform = MakeProjectileLauncher(named);
    std::unique_ptr<ICharacterAttackModule> attack = MakeAttackModule(named);

    if (!named) {
        fsm->SetFSM("Player", std::move(driving), std::move(animator), std::move(attack));
    } else {
        gameObject()->AddComponent<GrowlLoop>();
        std::unique_ptr<ICharacterModeModule> mode;
        if (makers.NamedMode) {
            mode = makers.NamedMode(NamedModeParts{10.0f, 5.0f, 5.0f, 1.0f, fsm});
        } else {
            WarnOnce(saidMode, "anger modes");
        }
        // Taken before the move below, which hands the module over and leaves mode unusable for
        // connecting the listener afterwards.
        ICharacterModeModule* const modeModule = mode.get();
        if (mode) {
            fsm->SetFSM("Player", std::move(driving), std::move(animator), std::move(attack), std::move(mode));
        } else {
            fsm->SetFSM("Player", std::move(driving), std::move(animator), std::move(attack));
        }
        angerController = GetComponent<IAngerController>();
        // A missing controller is logged but does not stop the spawn: the machine is already set
        // up, and just the link from mode changes to AngerControl is left out.
        if (angerController != nullptr) {
            angerController->SetFSM(fsm);
            if (modeModule != nullptr) modeModule->ActivateModeEvent().AddListener(this, &Monster::AngerControl);
        } else {
            Engine::Debug::LogError("Named monster " + monsterSettings->Name() + " has no anger controller");
        }
    }

    blink = GetComponentInChildren<IBlink>();
    connect = GetComponent<IConnect>();
    // Listeners run while SpawnComplete is still false; the flag goes up after the last of them
    // has returned.
    spawnEvent.Invoke();
    SpawnComplete = true;
}

std::unique_ptr<ICharacterAttackModule> Monster::MakeAttackModule(bool named) {
    // Function statics are shared by all monsters, so a missing maker is reported once per attack
    // kind and not once per spawn. The caller then gets null and assembles without an attack.
    static bool saidMelee = false;
    static bool saidThrow = false;
    Engine::GameObject* const player = Target.get();
    Engine::Transform* const targetTransform = player != nullptr ? player->transform() : nullptr;
    IHaveHit* const targetHit = player != nullptr ? player->GetComponent<IHaveHit>() : nullptr;
    IHaveHealth* const targetHealth = player != nullptr ? player->GetComponent<IHaveHealth>() : nullptr;
    MonsterModuleMakers& makers = MonsterModuleMakers::Current();
    if (AssemblyOf(monsterSettings->MonsterId()).attack == AttackKind::Throw) {
        if (makers.Throw) {
            return makers.Throw(ThrowAttackParts{monsterSettings, targetHit, targetHealth, projectileLauncherTransform,
                                                 attackEndEvent_, named});
        }
        WarnOnce(saidThrow, "throw attacks");
        return nullptr;
    }
    if (makers.Melee) {
        return makers.Melee(MeleeAttackParts{monsterSettings, targetHit, targetHealth, attackEndEvent_, transform(),
                                             targetTransform, named});
    }
    WarnOnce(saidMelee, "melee attacks");
    return nullptr;
}

void Monster::OnTakenFromPool() {
    // On the first take the count becomes 1 and Start does the waiting; a second wait from here
    // would run beside it. On the second take it becomes 2, the death is undone and the wait
    // begins here. A body removed before it was ever assembled still has no FSM, so that wait
    // leads to Initialize.
    ++spawns_;
    if (spawns_ == 1) return;  // a fresh copy: Start waits for the player and assembles it
    dead_ = false;
    SpawnComplete = false;
    ReviveDeathParts(*gameObject());
    // Deactivation stopped every routine; the wait for the player is the spawn's delay again.
    StartCoroutine(WaitForPlayer(), "WaitForPlayer");
}

void Monster::Reassemble() {
    if (zombieFsm_ == nullptr || monsterSettings == nullptr) return;
    // The attack modules take the record's damage when built; a new round's level needs a new one.
    if (monsterSettings->Level() != assembledLevel_) {
        assembledLevel_ = monsterSettings->Level();
        // Comes before Restart so the machine starts again with the right attack. A body built at
        // level 3 and reused at level 3 keeps its module; at level 4 it gets a new one.
        zombieFsm_->ReplaceAttackModule(MakeAttackModule(IsNamedMonster()));
    }
    if (Engine::Animator* animator = GetComponentInChildren<Engine::Animator>()) animator->Rebind();
    zombieFsm_->Restart();
    spawnEvent.Invoke();
    SpawnComplete = true;
}

void Monster::AngerControl(ICharacterModeModule::Mode mode) {
    if (angerController == nullptr) return;
    // Any mode other than Anger and Normal leaves the anger state as it was.
    if (mode == ICharacterModeModule::Mode::Anger) {
        angerController->SetActiveAnger(true);
    } else if (mode == ICharacterModeModule::Mode::Normal) {
        angerController->SetActiveAnger(false);
    }
}

// Gives feedback and charges the gauge but takes no health. The hit position is unused: the sound
// plays at the monster's own position.
void Monster::Hit(Engine::Vector3) {
    if (blink != nullptr && blink->IsActive()) blink->Blink();
    if (angerGaugePresenter != nullptr) {
        const float base = GlobalDataController::AirStrikeRechargingValue;
        // Without a DamageCalculator the gauge receives the plain base value.
        angerGaugePresenter->AddProgressValue(DamageCalculator::Instance != nullptr
                                                  ? DamageCalculator::Instance->GetAirStrikeRechargeValue(base)
                                                  : base);
    }
    if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
        audio->FireCustomEvent(IsNamedMonster() ? "SFX_NamedZombieHit" : "SFX_ZombieHit", transform()->position());
    }
}

void Monster::Die() {
    // Two fatal hits in one step must not count two kills.
    if (dead_) return;
    // Set before any call below, so a call that leads back into Die returns at the check above.
    dead_ = true;
    if (FSM != nullptr) FSM->SetIsDead(true);
    if (angerController != nullptr) angerController->SetActiveAnger(false);
    if (FSM != nullptr) {
        FSM->Shotdown();
        // The shut-down machine no longer steers; without this the body would glide on to its
        // last destination until the death handling takes the agent away.
        if (ICharacterDrivingModule* driving = FSM->GetCharacterDrivingModule()) driving->Stop();
    }
    // A leap in the air would carry the fallen body on to the player.
    if (JumpController* leap = GetComponent<JumpController>()) leap->StopAllCoroutines();
    if (MonsterList::Instance != nullptr) MonsterList::Instance->Remove(transform());
    GlobalDataController::CurrentStageTotalKill += 1;
    if (IsNamedMonster()) {
        if (const auto& drop = MonsterStageHooks::Current().DropGem) drop(transform()->position());
    }
}

void Monster::Destory(float deley) {
    // The lambda reads connect and pool_ when the delay runs out, not when Destory is called, so
    // the choice between release and destruction reflects the state at that later moment.
    Invoke(
        [this] {
            if (connect != nullptr) connect->Disconnect();
            // Back to its pool for the next spawn of its kind; a monster made outside one goes.
            if (Engine::ObjectPool* pool = pool_.get(); pool != nullptr && pool->Owns(gameObject())) {
                pool->Release(gameObject());
            } else {
                Engine::Object::Destroy(gameObject());
            }
        },
        deley);
}

Engine::GameObject* Monster::FindNearestWithTag(std::string_view tag) const {
    Engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    const Engine::Vector3 own = transform()->position();
    for (Engine::GameObject* candidate : Engine::GameObject::FindGameObjectsWithTag(tag)) {
        const float d = Engine::Vector3::Distance(own, candidate->transform()->position());
        // The null test lets the first candidate in, since bestDistance starts at 0 and no
        // distance is below that. Ties keep the earlier one: with distances 5, 3 and 3 the second
        // object is returned.
        if (best == nullptr || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

Engine::GameObject* Monster::FindRandomWithTag(std::string_view tag) const {
    const std::vector<Engine::GameObject*> all = Engine::GameObject::FindGameObjectsWithTag(tag);
    if (all.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: with three objects Range(0, 3) has
    // to give 0, 1 or 2. The empty case must return first, as no index would be valid.
    return all[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(all.size())))];
}

}  // namespace VeldmarkStudio::Brannock
