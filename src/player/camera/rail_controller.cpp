#include "player/camera/rail_controller.h"

#include <algorithm>

#include "platform/camera/camera_path.h"
#include "platform/camera/dolly_cart.h"
#include "platform/camera/virtual_camera.h"
#include "platform/runtime/engine.h"
#include "player/aim/distance_check.h"
#include "state/transforms.h"

namespace VeldmarkStudio::Brannock {

void RailController::Awake() {
    if (Brannock::DistanceCheck* trigger = DistanceCheck.get()) {
        trigger->CloseEvent.AddListener(this, &RailController::AutoFocus);
        trigger->Close = true;
    }
    WaypointList.clear();
    if (const Engine::CameraPath* p = path.get()) {
        for (int i = 0; i < p->waypointCount(); ++i) WaypointList.push_back(p->WaypointWorldPosition(i));
    }
    if (Engine::DollyCart* c = cart.get()) {
        c->SetPosition(0.0f);
        c->SetEnabled(false);
    }
}

void RailController::Start() {
    if (const Engine::Transform* root = LookAtTargetRoot.get()) Common::Transforms::FindAll(LookAtTargets, *root);
    if (!AbleAutoLookTarget) return;
    for (std::size_t i = 0; i < LookAtTargets.size() && i < WaypointList.size(); ++i) LookAtTargets[i]->SetPosition(WaypointList[i]);
}

void RailController::MoveToAToB(int previous, int next) {
    const int count = static_cast<int>(WaypointList.size());
    if (previous < 0 || previous >= count || next < 0 || next >= count) return;
    _previous = previous;
    _next = next;
    Engine::DollyCart* c = cart.get();
    // Where on the segment the ride begins (path units past `previous`).
    float startAt = 0.0f;
    if (c != nullptr) {
        c->SetEnabled(true);
        // One path unit per waypoint: the pace in units per second over this ride's length. A
        // ride stays a few seconds: a short hop slows down so the arrival trigger (armed after
        // ArmDelay) still sees the cart come in, and the long way round the loop (the first stage
        // is reached from the last) starts on the approach instead of across the map.
        const float length = Engine::Vector3::Distance(WaypointList[static_cast<std::size_t>(previous)],
                                                       WaypointList[static_cast<std::size_t>(next)]);
        if (length > 1e-3f) {
            const float pace = std::min(CartSpeed, length / ShortestRide);
            const float ridden = std::min(length, pace * LongestRide);
            startAt = 1.0f - ridden / length;
            c->speed = pace / length;
        } else {
            c->speed = 1.0f;
        }
    }
    if (Brannock::DistanceCheck* trigger = DistanceCheck.get()) {
        trigger->Reset(WaypointList[static_cast<std::size_t>(next)]);
        // A ride begun before the last one arrived must not inherit its armed trigger or its
        // pending arming: each ride reports once, and only from a second after its own start.
        trigger->Close = true;
    }
    CancelInvoke(armInvoke_);
    TargetIndex = next;
    if (c != nullptr) c->SetPosition(static_cast<float>(previous) + startAt);
    if (Engine::Transform* dummy = Dummy.get()) dummy->SetPosition(WaypointList[static_cast<std::size_t>(next)]);
    if (static_cast<std::size_t>(next) < FollowOffset.size()) SetOffset(FollowOffset[static_cast<std::size_t>(next)]);
    RideUpDollyCart();
    armInvoke_ = Invoke([this] { DistanceCheckStart(); }, ArmDelay);
}

void RailController::Look(Engine::Transform* target) {
    if (Engine::VirtualCamera* v = VirtualCamera.get()) {
        v->SetFollow(target);
        v->SetLookAt(target);
    }
}

void RailController::ChangeLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= LookAtTargets.size()) return;
    Look(LookAtTargets[static_cast<std::size_t>(index)]);
    if (static_cast<std::size_t>(index) < FollowOffset.size()) SetOffset(FollowOffset[static_cast<std::size_t>(index)]);
}

void RailController::ChangeCameraFocus(Engine::Transform* target) { Look(target); }

void RailController::DistanceCheckStart() {
    if (Brannock::DistanceCheck* trigger = DistanceCheck.get()) trigger->Close = false;
}

void RailController::RideUpDollyCart() { Look(DollyCart.get()); }

void RailController::SetOffset(Engine::Vector3 offset) {
    if (Engine::VirtualCamera* v = VirtualCamera.get()) v->SetFollowOffset(offset);
}

void RailController::Swap() {
    if (LookAtTargets.empty()) return;
    level = (level + 1) % static_cast<int>(LookAtTargets.size());
    ChangeLevel(level);
}

}  // namespace VeldmarkStudio::Brannock
