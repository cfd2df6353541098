// The agent component: its settings and orders, read and written through the navigation world.
#include <DetourCommon.h>

#include <algorithm>

#include "platform/navigation/navigation_internal.h"
#include "platform/runtime/game_object.h"

namespace Engine {

using namespace detail;

// Stores an agent's settings and orders and reads its movement state back from the navigation
// world. slot_ is the link between the two: it indexes both the world's slots and the Detour
// crowd's agents, and a negative value means the agent has no entry there. Speed, acceleration and
// radius are kept here first and passed on only while a slot exists. A new destination is not
// planned on the spot; the slot is queued, and stopping or resetting cancels it. Copying takes the
// settings but neither the slot nor the orders.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      stoppingDistance_(other.stoppingDistance_),
      radius_(other.radius_),
      updateRotation_(other.updateRotation_) {}

// The world or its navigation service may already be gone when the component is destroyed, so both
// lookups allow for null here.
NavMeshAgent::~NavMeshAgent() {
    World* w = World::CurrentOrNull();
    NavigationWorld* nav = w != nullptr ? w->FindService<NavigationWorld>() : nullptr;
    if (nav != nullptr) nav->impl_->Disable(*this);
}

void NavMeshAgent::OnEnable() { NavigationWorld::For(World::Current()).impl_->Enable(*this); }

// Disabling also drops the orders: an agent enabled again has no destination and is not stopped.
// slot_ is reset only after Disable has been given the agent.
void NavMeshAgent::OnDisable() {
    if (NavigationWorld* nav = World::Current().FindService<NavigationWorld>()) nav->impl_->Disable(*this);
    hasDestination_ = false;
    isStopped_ = false;
    slot_ = -1;
}

void NavMeshAgent::SetSpeed(float value) {
    speed_ = value;
    if (slot_ >= 0) World::Current().FindService<NavigationWorld>()->impl_->ApplyParams(*this);
}

void NavMeshAgent::SetAcceleration(float value) {
    acceleration_ = value;
    if (slot_ >= 0) World::Current().FindService<NavigationWorld>()->impl_->ApplyParams(*this);
}

void NavMeshAgent::SetRadius(float value) {
    radius_ = std::max(value, 0.01f);
    if (slot_ >= 0) World::Current().FindService<NavigationWorld>()->impl_->ApplyParams(*this);
}

// Nothing is passed on to the crowd; SetDestination reads the field directly when it tests for
// arrival.
void NavMeshAgent::SetStoppingDistance(float value) { stoppingDistance_ = std::max(value, 0.0f); }

// The result tells whether the order reached a slot, not whether a path exists. Without a slot the
// target is still remembered and false is returned, while a disabled agent changes nothing at all.
bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;  // a disabled agent takes no orders
    const Vector3 previous = destination_;
    const bool had = hasDestination_;
    destination_ = target;
    hasDestination_ = true;
    if (slot_ < 0) return false;
    NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    AgentSlot& slot = n.slots[static_cast<std::size_t>(slot_)];
    if (isStopped_) return true;
    // Repeating an order does not plan again: 1e-8 is a squared length, so a target moved by less
    // than 0.0001 units keeps the current plan.
    if (had && slot.hasPlan && !slot.queued && (target - previous).sqrMagnitude() < 1e-8f) return true;
    // Standing at the old destination and the new one is as close: nothing to walk.
    if (slot.arrived && Vector3::Distance(transform()->position(), target) <= std::max(stoppingDistance_, kArrivalEpsilon)) {
        return true;
    }
    n.Queue(slot_);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (slot_ < 0) return;
    World::Current().FindService<NavigationWorld>()->impl_->Cancel(slot_);
}

// destination_ survives a stop, which is what lets resuming queue the same target again. A target
// given during the stop is picked up then too.
void NavMeshAgent::SetIsStopped(bool value) {
    if (isStopped_ == value) return;
    isStopped_ = value;
    if (slot_ < 0) return;
    NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    if (value) {
        n.Cancel(slot_);
    } else if (hasDestination_) {
        n.Queue(slot_);
    }
}

Vector3 NavMeshAgent::velocity() const {
    if (slot_ < 0) return Vector3::zero();
    const NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    return FromDt(n.crowd->getAgent(slot_)->vel);
}

float NavMeshAgent::currentSpeed() const { return velocity().magnitude(); }

// Falls back in stages: a straight line to the destination without a slot or current plan, a
// straight line to the planned point after arrival or while the crowd target is not valid, and
// otherwise the corridor's length. The value can therefore rise when a plan comes in, say from 5
// straight through a wall to 12 around it.
float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    const Vector3 here = transform()->position();
    if (slot_ < 0) return Vector3::Distance(here, destination_);
    const NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    const AgentSlot& slot = n.slots[static_cast<std::size_t>(slot_)];
    if (slot.queued || !slot.hasPlan) return Vector3::Distance(here, destination_);
    if (slot.arrived) return Vector3::Distance(here, slot.planned);
    if (n.crowd->getAgent(slot_)->targetState != DT_CROWDAGENT_TARGET_VALID) return Vector3::Distance(here, slot.planned);
    return n.CorridorLength(slot_);
}

// Covers both waits in turn: first the slot's place in the queue, then Detour's own request
// states.
bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || slot_ < 0 || isStopped_) return false;
    const NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    const AgentSlot& slot = n.slots[static_cast<std::size_t>(slot_)];
    if (slot.queued) return true;
    if (!slot.hasPlan || slot.arrived) return false;
    const unsigned char state = n.crowd->getAgent(slot_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || slot_ < 0) return false;
    const NavigationImpl& n = *World::Current().FindService<NavigationWorld>()->impl_;
    const AgentSlot& slot = n.slots[static_cast<std::size_t>(slot_)];
    return slot.hasPlan && !slot.queued;
}

bool NavMeshAgent::isOnNavMesh() const { return slot_ >= 0; }

bool NavMeshAgent::Warp(Vector3 position) {
    World& w = World::Current();
    NavigationWorld* nav = w.FindService<NavigationWorld>();
    if (nav == nullptr || !isActiveAndEnabled()) return false;
    NavigationImpl& n = *nav->impl_;
    // The agent leaves its old place before the transform moves and is placed anew from the new
    // position. If Place returns false, the transform has moved all the same.
    n.Remove(*this);
    transform()->SetPosition(position);
    return n.Place(*this);
}

}  // namespace Engine
