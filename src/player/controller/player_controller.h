#pragma once
// The hub of the player object. When created it finds the player's parts and wires the aim and the
// sight ray into automatic fire; every frame it switches the walking power between rested (8) and
// tired (3) by stamina (tired at 25 or less, rested again at 26), with breathing, the screen tint
// and the stamina colour; it laughs 0.2 s after the last of a run of monster kills; it passes
// monster explosions into the player's health; and it gives the stage driver the switches that
// freeze or free the player.
#include <memory>

#include "monsters/damage_interfaces.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class AimIK;
class Animator;
class LookAtIK;
class LightProjector;
}  // namespace Engine

namespace VeldmarkStudio::Player {
class Move;
}

namespace VeldmarkStudio::Brannock {

class AutoFireControlInputBasedOnGunSetting;
class CharacterModelController;
class IAim;
class IGun;
class LookAtAimedTarget;
class MyThirdPersonCharacter;
class PlayAnimation;
class PlayerAimSwaper;
class PlayerHit;
class PlayerMoveActor;
class Positioner;
class RayCheck;
namespace Player {
class ShieldEffect;
}
namespace Stamina {
class StaminaManager;
}

class PlayerController final : public Engine::Component, public IHaveHit {
public:
    static constexpr int TiredStamina = 25;  // at or below: tired
    static constexpr float LaughDelay = 0.2f;

    static PlayerController* Instance;

    Engine::Ref<VeldmarkStudio::Player::Move> Move;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Brannock::MyThirdPersonCharacter> MyThirdPersonCharacter;
    Engine::Ref<Brannock::PlayerMoveActor> PlayerMoveActor;
    Engine::Ref<Brannock::PlayerHit> PlayerHit;
    Engine::Ref<Engine::AimIK> AimSolver;
    Engine::Ref<Engine::LookAtIK> LookAtSolver;
    Engine::Ref<Brannock::PlayerAimSwaper> PlayerAimSwaper;
    Engine::Ref<Brannock::AutoFireControlInputBasedOnGunSetting> AutoFireControlInputBasedOnGunSetting;
    Engine::Ref<Brannock::Positioner> Positioner;
    Engine::Ref<CharacterModelController> Model;
    Engine::Ref<Brannock::LookAtAimedTarget> LookAtAimedTarget;
    Engine::Ref<Brannock::PlayAnimation> PlayAnimation;
    Engine::Ref<Engine::LightProjector> Projector;
    Engine::Ref<Player::ShieldEffect> ShieldEffect;
    Engine::Ref<Brannock::RayCheck> RayCheck;
    IGun* Gun = nullptr;  // assigned by whoever builds the gun
    IAim* aim = nullptr;
    IHaveHealth* haveHealth = nullptr;  // the player's health (absent until one is attached)
    IHaveHit* haveHit = nullptr;
    bool isTired = false;
    bool IsAlived = true;
    float minMovePower = 3.0f;
    float defaultMovePower = 8.0f;
    float maxMovePower = 10.0f;  // not read
    Engine::Ref<Stamina::StaminaManager> staminaManager;
    Engine::Event<> MonsterDeadEvent;
    Engine::RoutineHandle laughRoutine;

    PlayerController();

    // Walking, turning and the stick on / off (off also lowers the aim solvers).
    void Active();
    void Deactive();
    // The body falls with gravity and turns freely / floats frozen in place.
    void DoStart();
    void DoStop();
    // Rested again (the stamina bar colour is left to the stamina reset) and stamina full.
    void Initialize();
    void Reload();
    void Laugh();
    // A monster explosion's damage: the player's damaged event with the player's position, key
    // "default" and the monster-gun source kind, then the hit feedback.
    void DamagedToMonster(int damage);

    // IHaveHit: the controller only logs; monster attacks find PlayerHit first on the object.
    [[nodiscard]] Engine::GameObject* Me() const override { return gameObject(); }
    void Hit(Engine::Vector3 hitPositon) override;
    void HitByGlobalDamage() override {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateMoveSpeed();
    void BecomeTired();
    void BecomeRested(bool touchStaminaColor);
    void FindParts();
    void RelayAim();
    void RelayRelease();
    void RelaySight(bool hit);
    Engine::Routine LaughRoutine();

    Engine::Wait::SecondsWait WFS;
};

}  // namespace VeldmarkStudio::Brannock
