/*
 * Steers a monster toward its destination through a navigation agent and serves as the base of the
 * throwing and leaping drivers. UpdateDistanceToDestination stores the distance that the range
 * checks read, so it should run before MoveToDestination in a frame. MoveToDestination hands the
 * agent the goal, switches to Stand and raises the reach event when in range, then chooses between
 * normal and boosted speed. A distance of -1 means that it is unknown.
 */
#include "monsters/driving/walk_zombie_driving_module.h"

#include "monsters/monster_settings.h"
#include "monsters/not_implemented.h"
#include "platform/navigation/navigation.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

// The settings are kept by address, not copied, so the record must outlive the module.
WalkZombieDrivingModule::WalkZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                                 Engine::Transform* destination, const MonsterSettings& settings)
    : _transform(transform), _destination(destination), _monsterSettings(&settings), _agent(agent) {
    assert(agent != nullptr && transform != nullptr);
    agent->SetSpeed(settings.MoveSpeed());
    agent->SetStoppingDistance(settings.StopingDistance());
    agent->SetAngularSpeed(settings.TurnSpeed());
    // Remembered so that MoveToDestination can restore it when the approach boost ends.
    defaultSpeed = settings.MoveSpeed();
}

void WalkZombieDrivingModule::Stop() {
    if (Engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
}

void WalkZombieDrivingModule::Run() {
    if (Engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
}

float WalkZombieDrivingModule::GetRemainingDistance() const {
    const Engine::Transform* destination = _destination.get();
    const Engine::Transform* self = Self();
    if (destination == nullptr || self == nullptr) return -1.0f;
    // Height counts too, and walls do not: a player on the floor above may be near here yet far
    // along the walking path.
    return Engine::Vector3::Distance(self->position(), destination->position());
}

void WalkZombieDrivingModule::UpdateDistanceToDestination() { distanceToDestination = GetRemainingDistance(); }

bool WalkZombieDrivingModule::CheckAttackArea() {
    const Engine::NavMeshAgent* agent = Agent();
    // No destination reads -1, which is not "in reach".
    return agent != nullptr && distanceToDestination >= 0.0f && distanceToDestination <= agent->stoppingDistance();
}

float WalkZombieDrivingModule::Speed() const {
    const Engine::NavMeshAgent* agent = Agent();
    return agent != nullptr ? agent->speed() : 0.0f;
}

void WalkZombieDrivingModule::LookAtDestination() {
    Engine::Transform* self = Self();
    const Engine::Transform* destination = _destination.get();
    if (self == nullptr || destination == nullptr) return;
    const Engine::Vector3 own = self->position();
    const Engine::Vector3 goal = destination->position();
    // Taking the monster's own height keeps it upright: from (0, 1, 0) toward (3, 5, 4) it looks
    // at (3, 1, 4). A destination straight above or below leaves no direction to face, so the turn
    // is skipped for offsets up to about 0.0001 units.
    lookRot = Engine::Vector3(goal.x, own.y, goal.z);
    if ((lookRot - own).sqrMagnitude() > 1e-8f) self->LookAt(lookRot);
}

void WalkZombieDrivingModule::MoveToDestination() {
    Engine::NavMeshAgent* agent = Agent();
    const Engine::Transform* destination = _destination.get();
    // Stand has to be earned again on each call, so a monster goes back to Move once its target
    // steps out of range.
    _state = DrivingState::Move;
    if (agent == nullptr || destination == nullptr) return;
    agent->SetDestinationPoint(destination->position());
    const float remaining = GetRemainingDistance();
    if (CheckAttackArea()) {
        _state = DrivingState::Stand;
        // The range check used the stored distance, while this one was measured just now. At
        // exactly zero the monster stands, but listeners are not told.
        if (remaining != 0.0f) {
            _reachDestinationEvent.Invoke();
            LookAtDestination();
        }
    }
    if (!useAccessSpeed_) return;
    // The flag limits speed changes to crossings of the 40-unit line: 40 or more sets 30 once, and
    // 39 restores the record's speed once.
    if (remaining >= accessDistance && !isAccess) {
        agent->SetSpeed(accessSpeed);
        isAccess = true;
    } else if (remaining < accessDistance && isAccess) {
        agent->SetSpeed(defaultSpeed);
        isAccess = false;
    }
}

// Callers must know they hold a leaping kind before asking for these three; CheckJumpArea can be
// asked of walkers too and returns false.
bool WalkZombieDrivingModule::Recharge() const { throw NotImplementedException("WalkZombieDrivingModule.Recharge"); }

JumpState WalkZombieDrivingModule::JumpState() const {
    throw NotImplementedException("WalkZombieDrivingModule.JumpState");
}

Engine::Event<>& WalkZombieDrivingModule::JumpEvent() { throw NotImplementedException("WalkZombieDrivingModule.JumpEvent"); }

// The base starts with the boost enabled, so it is cleared after the base constructor has run.
// MoveToDestination then returns before its speed switch, and the agent keeps the record's speed.
ThrowZombieDrivingModule::ThrowZombieDrivingModule(Engine::NavMeshAgent* agent, Engine::Transform* transform,
                                                   Engine::Transform* destination, const MonsterSettings& settings)
    : WalkZombieDrivingModule(agent, transform, destination, settings) {
    // Throwers keep their distance at their own pace.
    useAccessSpeed_ = false;
}

}  // namespace VeldmarkStudio::Brannock
