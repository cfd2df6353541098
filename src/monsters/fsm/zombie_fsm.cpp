/*
 * Runs a monster as one state routine at a time beside a separate target search. SetFSM() stores
 * the modules and starts both; Seek() writes `target` and the driving module's destination, and
 * the state routines read them at their own pace, every 0.1 s in Idle and Tracking and at the end
 * of each frame in Attacking and Jumping. A routine changes state by calling ChangeState() and
 * then ending itself. `isDead` is set from outside and polled by the state routines, while Seek()
 * does not look at it.
 */
#include "monsters/fsm/zombie_fsm.h"

#include "monsters/character_animator_module.h"
#include "monsters/character_attack_module.h"
#include "monsters/character_driving_module.h"
#include "monsters/character_mode_module.h"
#include "monsters/not_implemented.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

// Defined here, where the module classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete.
ZombieFSM::~ZombieFSM() = default;

const char* ZombieFSM::StateName(State state) {
    switch (state) {
        case State::Idle: return "Idle";
        case State::Tracking: return "Tracking";
        case State::Attacking: return "Attacking";
        case State::Jumping: return "Jumping";
    }
    return "Idle";
}

void ZombieFSM::Store(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                      std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack) {
    assert(driving && animator);
    tag_ = std::string(tag);
    characterDrivingModule = std::move(driving);
    characterAnimatorModule = std::move(animator);
    characterAttackModule = std::move(attack);
    // The listener holds a bare pointer, so it has to be taken off the event before this attack
    // module is destroyed; ReplaceAttackModule() keeps that order.
    ICharacterAttackModule* const armed = characterAttackModule.get();
    if (armed != nullptr) {
        reachListener_ = characterDrivingModule->ReachDestinationEvent().AddListener([armed] { armed->SetAttackStart(true); });
    }
}

void ZombieFSM::SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                       std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack) {
    Store(tag, std::move(driving), std::move(animator), std::move(attack));
    // Idle waits 0.1 s before its first look at `target`, while Seek() makes its first search at
    // once, so starting the search second loses nothing.
    StartStateRoutine();
    StopCoroutine(seekRoutine_);
    seekRoutine_ = StartCoroutine(Seek(), "Seek");
}

void ZombieFSM::SetFSM(std::string_view, std::unique_ptr<ICharacterDrivingModule>, std::unique_ptr<ICharacterAnimatorModule>,
                       std::unique_ptr<ICharacterAttackModule>, const PlayerConfig&) {
    throw NotImplementedException("ZombieFSM.SetFSM(PlayerConfig)");
}

void ZombieFSM::SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                       std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack,
                       std::unique_ptr<ICharacterModeModule> mode) {
    characterModeModule = std::move(mode);
    SetFSM(tag, std::move(driving), std::move(animator), std::move(attack));
}

void ZombieFSM::Shotdown() {
    if (!everStarted_) {
        Engine::Debug::Log("[Shotdown 호출]  FSM_Coroutine 이 null 이다.");
        return;
    }
    StopCoroutine(stateRoutine_);
}

void ZombieFSM::Restart() {
    isDead = false;
    isAngry = false;
    StopCoroutine(stateRoutine_);
    StopCoroutine(seekRoutine_);
    // The last target is forgotten so the new spawn tracks only once Seek has found it.
    target = nullptr;
    // The modules outlive the death, so an attack armed in the last life would otherwise carry
    // over into this one.
    if (characterAttackModule) characterAttackModule->SetAttackStart(false);
    FSM_State = State::Idle;
    if (!characterDrivingModule || !characterAnimatorModule) return;  // never assembled
    StartStateRoutine();
    seekRoutine_ = StartCoroutine(Seek(), "Seek");
}

void ZombieFSM::ReplaceAttackModule(std::unique_ptr<ICharacterAttackModule> attack) {
    // Must come before the assignment below, which destroys the old module the listener points to.
    if (characterDrivingModule && reachListener_ != 0) characterDrivingModule->ReachDestinationEvent().RemoveListener(reachListener_);
    reachListener_ = 0;
    characterAttackModule = std::move(attack);
    ICharacterAttackModule* const armed = characterAttackModule.get();
    if (armed != nullptr && characterDrivingModule) {
        reachListener_ = characterDrivingModule->ReachDestinationEvent().AddListener([armed] { armed->SetAttackStart(true); });
    }
}

bool ZombieFSM::IsStateRoutineRunning() const { return IsCoroutineRunning(stateRoutine_); }

void ZombieFSM::Start() { StartCoroutine(StartUpGuard(), "StartUpGuard"); }

void ZombieFSM::Update() {
    if (isDead) return;
    if (characterModeModule) characterModeModule->Tick();
    if (characterDrivingModule) characterDrivingModule->UpdateDistanceToDestination();
}

// The state routines call this on themselves and return right after it; code placed after the call
// would run with the new state already under way.
void ZombieFSM::ChangeState(State next) {
    StopCoroutine(stateRoutine_);
    FSM_State = next;
    StartStateRoutine();
}

void ZombieFSM::StartStateRoutine() {
    everStarted_ = true;
    // With Idle started as 1, Tracking takes 2; if that finds its target in reach it starts
    // Attacking as 3, and back here 3 no longer matches 2, so the handle of Attacking stays.
    const int mine = ++stateChanges_;
    // A routine runs up to its first wait inside StartCoroutine, and Tracking may change state
    // right there (a monster already in reach): the handle of the routine started by that nested
    // change is the one that runs on, and must not be overwritten by this finished one, or
    // Shotdown() would stop nothing.
    const Engine::RoutineHandle started = StartCoroutine(StartRoutine(FSM_State), StateName(FSM_State));
    if (stateChanges_ == mine) stateRoutine_ = started;
}

Engine::Routine ZombieFSM::StartRoutine(State state) {
    switch (state) {
        case State::Tracking: return Tracking();
        case State::Attacking: return Attacking();
        case State::Jumping: return Jumping();
        case State::Idle: break;
    }
    return Idle();
}

Engine::Routine ZombieFSM::Idle() {
    characterDrivingModule->Stop();
    characterAnimatorModule->Idle();
    for (;;) {
        co_await WFS;
        // A dead monster must not walk again when its target shows up.
        if (isDead) co_return;
        if (target) {
            ChangeState(State::Tracking);
            co_return;
        }
    }
}

Engine::Routine ZombieFSM::Tracking() {
    ICharacterDrivingModule& driving = *characterDrivingModule;
    // Entered from a routine that already checked; a machine killed in between stays put.
    if (isDead) co_return;
    driving.Run();
    driving.SetDestination(target.get());
    characterAnimatorModule->Move(driving.Speed());
    if (characterAttackModule) characterAttackModule->ImmediatelyAttack();
    for (;;) {
        if (!target) {
            ChangeState(State::Idle);
            co_return;
        }
        if (isDead) co_return;
        driving.MoveToDestination();
        // Asked before the jump, so a monster in range of both attacks. Recharge() is asked only
        // inside the jump area, since && stops at the first false.
        if (driving.CheckAttackArea()) {
            ChangeState(State::Attacking);
            co_return;
        }
        if (driving.CheckJumpArea() && driving.Recharge()) {
            ChangeState(State::Jumping);
            co_return;
        }
        co_await WFS;
    }
}

Engine::Routine ZombieFSM::Attacking() {
    ICharacterDrivingModule& driving = *characterDrivingModule;
    driving.Run();
    for (;;) {
        co_await WFEF;
        if (!target) {
            ChangeState(State::Idle);
            co_return;
        }
        if (isDead) co_return;
        driving.MoveToDestination();
        // Comes round at every frame's end while the monster stands, with nothing here to space
        // the blows; that pacing is left to the attack module.
        if (driving.State() == DrivingState::Stand) {
            if (characterAttackModule) {
                if (isAngry) {
                    characterAttackModule->Attack2X(*characterAnimatorModule);
                } else {
                    characterAttackModule->Attack(*characterAnimatorModule);
                }
            }
            continue;
        }
        characterAnimatorModule->Idle();
        // Takes back what the reach event's listener set, so the armed attack does not follow the
        // monster into the chase.
        if (characterAttackModule) characterAttackModule->SetAttackStart(false);
        ChangeState(State::Tracking);
        co_return;
    }
}

Engine::Routine ZombieFSM::Jumping() {
    ICharacterDrivingModule& driving = *characterDrivingModule;
    driving.Stop();
    characterAnimatorModule->Jump();
    for (;;) {
        co_await WFEF;
        if (!target) {
            ChangeState(State::Idle);
            co_return;
        }
        if (isDead) co_return;
        driving.JumpToDestination();
        // Landed in reach leads to an attack, still jumping goes round again, and a jump that
        // ended out of reach goes back to tracking. Being in reach in mid-jump is not enough, so
        // the jump is played to its end.
        if (driving.CheckAttackArea() && driving.JumpState() == JumpState::None) {
            ChangeState(State::Attacking);
            co_return;
        }
        if (driving.JumpState() == JumpState::Jumping) continue;
        ChangeState(State::Tracking);
        co_return;
    }
}

Engine::Routine ZombieFSM::Seek() {
    Engine::Ref<Engine::GameObject> found;
    for (;;) {
        // The last one found is asked first: a scan of every object for each of a hundred
        // monsters five times a second is what this avoids.
        Engine::GameObject* player = found.get();
        // A kept object may have been destroyed, switched off or given another tag; each of these
        // forces a new search by tag.
        if (player == nullptr || !player->activeInHierarchy() || !player->CompareTag(tag_)) {
            player = Engine::GameObject::FindWithTag(tag_);
            found = player;
        }
        if (player == nullptr) {
            target = nullptr;
            if (characterDrivingModule) characterDrivingModule->SetDestination(nullptr);
        } else {
            target = player->transform();
            if (characterDrivingModule) characterDrivingModule->SetDestination(player->transform());
        }
        co_await WFS_ForFindTarget;
    }
}

// Ends at the first check when SetFSM() has already started a routine. Otherwise it looks again at
// each frame's end and, once the modules are present, starts the current state itself, which sets
// `everStarted_` and ends the loop.
Engine::Routine ZombieFSM::StartUpGuard() {
    while (!everStarted_) {
        co_await WFEF;
        if (everStarted_) break;
        if (!characterDrivingModule || !characterAnimatorModule) continue;  // not assembled yet
        Engine::Debug::Log("==========> FSM_Coroutine 널이다!!");
        StartStateRoutine();
    }
}

}  // namespace VeldmarkStudio::Brannock
