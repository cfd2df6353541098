#pragma once
// The state machine of every monster: Idle, Tracking, Attacking and Jumping, each a routine of
// the same name that polls the driving module and drives the animator and attack modules. A
// second routine looks for the target (the object tagged as asked, "Player") every 0.2 s, and
// keeps doing so after death so a resurrected player is found again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "monsters/finite_state_machine.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class ZombieFSM final : public Engine::Component, public IFiniteStateMachine {
public:
    enum class State : std::int32_t { Idle = 0, Tracking = 1, Attacking = 2, Jumping = 3 };

    ZombieFSM() = default;
    ~ZombieFSM() override;

    // IFiniteStateMachine
    void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                std::unique_ptr<ICharacterAnimatorModule> animator,
                std::unique_ptr<ICharacterAttackModule> attack) override;
    // Throws NotImplementedException: monsters are not driven by a player configuration.
    void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack,
                const PlayerConfig& config) override;
    void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack,
                std::unique_ptr<ICharacterModeModule> mode) override;
    void Shotdown() override;
    // A pooled monster's machine brought back for its next spawn: alive, calm, Idle, its state
    // and target routines running again (deactivation stopped them). The modules are kept.
    void Restart();
    // Swaps the attack module (a reused monster whose record's level moved on needs the new
    // damage); the reach event arms the new one instead.
    void ReplaceAttackModule(std::unique_ptr<ICharacterAttackModule> attack);
    [[nodiscard]] bool IsAngry() const override { return isAngry; }
    void SetIsAngry(bool value) override { isAngry = value; }
    [[nodiscard]] bool IsDead() const override { return isDead; }
    void SetIsDead(bool value) override { isDead = value; }
    [[nodiscard]] Engine::Transform* Target() const override { return target.get(); }
    [[nodiscard]] ICharacterDrivingModule* GetCharacterDrivingModule() const override { return characterDrivingModule.get(); }
    [[nodiscard]] ICharacterAnimatorModule* GetCharacterAnimatorModule() const override { return characterAnimatorModule.get(); }
    [[nodiscard]] ICharacterAttackModule* GetCharacterAttackModule() const override { return characterAttackModule.get(); }
    [[nodiscard]] ICharacterModeModule* GetCharacterModeModule() const override { return characterModeModule.get(); }

    // Fields in declaration order.
    std::unique_ptr<ICharacterDrivingModule> characterDrivingModule;
    std::unique_ptr<ICharacterAnimatorModule> characterAnimatorModule;
    std::unique_ptr<ICharacterAttackModule> characterAttackModule;
    std::unique_ptr<ICharacterModeModule> characterModeModule;
    bool isAngry = false;
    State FSM_State = State::Idle;
    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.1f);
    Engine::Wait::SecondsWait WFS_ForFindTarget = Engine::Wait::Seconds(0.2f);
    Engine::Wait::EndOfFrameWait WFEF = Engine::Wait::EndOfFrame();
    Engine::Ref<Engine::Transform> target;
    bool isDead = false;

    // The state routine's name for logs and StopCoroutine.
    [[nodiscard]] static const char* StateName(State state);
    [[nodiscard]] bool IsStateRoutineRunning() const;
    // How many times a state routine was started (tests read the state changes through it).
    [[nodiscard]] int StateChanges() const { return stateChanges_; }

protected:
    void Start() override;
    void Update() override;

private:
    // Stops the current state's routine, switches and starts the new state's routine.
    void ChangeState(State next);
    void StartStateRoutine();
    Engine::Routine StartRoutine(State state);
    Engine::Routine Idle();
    Engine::Routine Tracking();
    Engine::Routine Attacking();
    Engine::Routine Jumping();
    Engine::Routine Seek();
    Engine::Routine StartUpGuard();
    void Store(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
               std::unique_ptr<ICharacterAnimatorModule> animator, std::unique_ptr<ICharacterAttackModule> attack);

    std::string tag_;
    Engine::RoutineHandle seekRoutine_;
    Engine::RoutineHandle stateRoutine_;
    bool everStarted_ = false;
    int stateChanges_ = 0;
    Engine::ListenerId reachListener_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
