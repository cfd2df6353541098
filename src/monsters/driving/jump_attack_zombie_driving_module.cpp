/*
 * Adds leaping to the walking driver, in a jumping and a rushing variant that differ in how the
 * leap starts and in the rush's extra ray check. UpdateDistanceToDestination has to run first in a
 * frame, as it refreshes the distance and the recharge flag that JumpToDestination tests. A leap
 * sets the state to Jumping, and the controller's JumpDone event returns it to None, without which
 * no further leap begins.
 */
#include "monsters/driving/jump_attack_zombie_driving_module.h"

#include "monsters/monster_settings.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "player/jump_controller.h"

namespace VeldmarkStudio::Brannock {

JumpAttackZombieDrivingModule::JumpAttackZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                                             Engine::Transform* destination, const MonsterSettings& settings)
    : WalkZombieDrivingModule(agent, transform, destination, settings), jumpDistance(settings.JumpingDistance()) {
    JumpController* controller = transform->gameObject()->GetComponent<JumpController>();
    // A controller already on the monster is reused, so it does not end up with two.
    if (controller == nullptr) controller = transform->gameObject()->AddComponent<JumpController>();
    jumpController = controller;
    doneListener_ = controller->JumpDone.AddListener([this] { jumpState = Brannock::JumpState::None; });
}

JumpAttackZombieDrivingModule::~JumpAttackZombieDrivingModule() {
    // The listener captures a raw `this`, so it must be removed before the module goes.
    if (JumpController* controller = jumpController.get()) controller->JumpDone.RemoveListener(doneListener_);
}

void JumpAttackZombieDrivingModule::UpdateDistanceToDestination() {
    WalkZombieDrivingModule::UpdateDistanceToDestination();
    daltaTime += Engine::Time::deltaTime();
    // The comparison is strict: at exactly 4 s the leap is not yet ready.
    recharge = daltaTime > maxDeltaTime;
}

bool JumpAttackZombieDrivingModule::InJumpDistance() const {
    const Engine::NavMeshAgent* agent = Agent();
    if (agent == nullptr || distanceToDestination < 0.0f) return false;
    // With a stopping distance of 2 and a jumping distance of 8, 2 is out, while 2.1 and 8 are in.
    // CheckAttackArea includes the stopping distance itself, so no distance counts for both.
    return agent->stoppingDistance() < distanceToDestination && distanceToDestination <= jumpDistance;
}

bool JumpAttackZombieDrivingModule::CheckJumpArea() { return InJumpDistance(); }

void JumpAttackZombieDrivingModule::JumpToDestination() {
    // Turning comes before the check because the rush casts its rays along the monster's front.
    LookAtDestination();
    if (!CheckJumpArea() || !recharge || jumpState != Brannock::JumpState::None) return;
    if (jumpController.get() == nullptr || _destination.get() == nullptr) return;
    jumpEvent.Invoke();
    // Set before Leap, so that a JumpDone raised during that call still leaves the state at None.
    jumpState = Brannock::JumpState::Jumping;
    Leap();
    // Only the timer is reset here; recharge stays true until the next update, and the Jumping
    // state holds back a second leap meanwhile.
    daltaTime = 0.0f;
}

void JumpAttackZombieDrivingModule::Leap() { jumpController->Jump(_destination.get()); }

RushAttackZombieDrivingModule::RushAttackZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                                             Engine::Transform* destination, const MonsterSettings& settings)
    : JumpAttackZombieDrivingModule(agent, transform, destination, settings),
      layerMask(Engine::MaskOf(Engine::Layers::Player)) {}

bool RushAttackZombieDrivingModule::CheckJumpArea() {
    returnValue = false;
    if (!InJumpDistance()) return false;
    const Engine::Transform* self = Self();
    const Engine::Vector3 p = self->position();
    const Engine::Vector3 forward = self->forward();
    // The offsets follow the world's X axis: from (10, 0, 5) the rays start at (11, 1.5, 5) and
    // (9, 1.5, 5).
    originL = Engine::Vector3(p.x + 1.0f, p.y + 1.5f, p.z);
    originR = Engine::Vector3(p.x - 1.0f, p.y + 1.5f, p.z);
    // The second ray is cast only when the first misses. The mask admits the Player layer alone,
    // so objects on other layers do not block the view.
    returnValue = Engine::Physics::Raycast(originL, forward, hit, jumpDistance, layerMask) ||
                  Engine::Physics::Raycast(originR, forward, hit, jumpDistance, layerMask);
    return returnValue;
}

void RushAttackZombieDrivingModule::Leap() { jumpController->Rush(_destination.get()); }

}  // namespace VeldmarkStudio::Brannock
