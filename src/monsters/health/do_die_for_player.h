#pragma once
// The player's death: the controlled body gives way to its ragdoll, the player is retagged
// "DeadPlayer" (monsters lose their target) and the stage is told; a resurrection undoes it all.
// The player controller, the gun and the stage manager are reached through PlayerDeathHooks, so
// the death works (and is tested) before they exist; each hook is skipped while it is empty.
#include <functional>
#include <memory>
#include <string>

#include "monsters/damage_interfaces.h"
#include "monsters/health/do_die.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class CopyComponets;
class DoZeroGravity;
class IBlink;

struct PlayerDeathHooks {
    std::function<void(bool alive)> SetPlayerAlive;            // the player controller's alive flag
    std::function<void()> ClearMuzzleFlash;                    // objects under the gun's muzzle-flash locator
    std::function<void()> RemoveMuzzleFlashPool;               // the pool of the selected gun's muzzle flash
    std::function<void()> StopShooting;                        // launcher, automatic fire, shooting animation
    std::function<void()> StartShooting;                       // automatic fire again
    std::function<void()> PlayerDead;                          // the stage manager's
    std::function<void()> PlayerResurrection;                  // the stage manager's (refills health, reconnects)
    std::function<void(bool run)> RunPlayerController;         // start or stop the player controller
    [[nodiscard]] static PlayerDeathHooks& Current();
};

class DoDieForPlayer final : public Engine::Component {
public:
    static constexpr float kSecondStepDelay = 0.01f;

    DoDieForPlayer() = default;
    DoDieForPlayer(const DoDieForPlayer& other)
        : Engine::Component(other), ControlModel(other.ControlModel), RagdollModel(other.RagdollModel),
          deadEffect(other.deadEffect) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Fields in declaration order.
    Engine::Ref<Engine::GameObject> ControlModel;
    Engine::Ref<Engine::GameObject> RagdollModel;
    CopyComponets* copyComponets = nullptr;
    IHaveHealth* haveHealth = nullptr;
    DoZeroGravity* doZeroGravity = nullptr;
    IBlink* blink = nullptr;
    ICanDestory* canDestory = nullptr;
    Engine::Ref<Engine::GameObject> deadEffect;
    DoDie::Push boom;
    Engine::Event<Engine::Vector3> OnDieEvent;
    Engine::Event<Engine::Vector3> GoHeavenEvent;  // never fired

    // On the zero-health event.
    void Die();
    void Die2();
    // From the stage manager.
    void Resurrection();

    [[nodiscard]] bool IsDead() const { return dead_; }

protected:
    void Awake() override;

private:
    void SetCollidersAndProjector(bool on);
    bool dead_ = false;
};

}  // namespace VeldmarkStudio::Brannock
