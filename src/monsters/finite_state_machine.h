#pragma once
// The state machine that runs a monster (ZombieFSM is the one implementation). It owns the
// modules it is given; GetCharacter...Module() hand them out to whoever else needs them (an anger
// controller changing the attack delay, the death handling).
#include <memory>
#include <string_view>

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class ICharacterDrivingModule;
class ICharacterAnimatorModule;
class ICharacterAttackModule;
class ICharacterModeModule;
class PlayerConfig;

class IFiniteStateMachine {
public:
    virtual ~IFiniteStateMachine() = default;
    // Takes the modules, arms the attack on the driving module's reach event, starts the current
    // state's routine (Idle for a new machine) and the search for the object tagged `tag`.
    virtual void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                        std::unique_ptr<ICharacterAnimatorModule> animator,
                        std::unique_ptr<ICharacterAttackModule> attack) = 0;
    // For a player-driven machine; monsters fail with NotImplementedException.
    virtual void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                        std::unique_ptr<ICharacterAnimatorModule> animator,
                        std::unique_ptr<ICharacterAttackModule> attack, const PlayerConfig& config) = 0;
    // A named monster's machine: the mode module is ticked every frame while alive.
    virtual void SetFSM(std::string_view tag, std::unique_ptr<ICharacterDrivingModule> driving,
                        std::unique_ptr<ICharacterAnimatorModule> animator,
                        std::unique_ptr<ICharacterAttackModule> attack,
                        std::unique_ptr<ICharacterModeModule> mode) = 0;
    // Stops the running state routine (the target search goes on).
    virtual void Shotdown() = 0;
    [[nodiscard]] virtual bool IsAngry() const = 0;
    virtual void SetIsAngry(bool value) = 0;
    // Once set the state routines end at their next step; the machine never changes state again.
    [[nodiscard]] virtual bool IsDead() const = 0;
    virtual void SetIsDead(bool value) = 0;
    [[nodiscard]] virtual Engine::Transform* Target() const = 0;
    [[nodiscard]] virtual ICharacterDrivingModule* GetCharacterDrivingModule() const = 0;
    [[nodiscard]] virtual ICharacterAnimatorModule* GetCharacterAnimatorModule() const = 0;
    [[nodiscard]] virtual ICharacterAttackModule* GetCharacterAttackModule() const = 0;
    [[nodiscard]] virtual ICharacterModeModule* GetCharacterModeModule() const = 0;
};

}  // namespace VeldmarkStudio::Brannock
