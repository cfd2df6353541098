/*
 * Advances a position along a camera path by speed times frame time and places the object there;
 * SetPath and Update share one route, through SetPosition and Place.
 */
#include "platform/camera/dolly_cart.h"

#include "platform/math/quaternion.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace Engine {

void DollyCart::SetPath(CameraPath* path) {
    path_ = path;
    SetPosition(position_);
}

void DollyCart::SetPosition(float pathPosition) {
    const CameraPath* p = path_.get();
    // Without a path the raw value is kept, and SetPath standardizes it once one is assigned.
    position_ = p != nullptr ? p->StandardizePosition(pathPosition) : pathPosition;
    Place();
}

void DollyCart::Place() {
    const CameraPath* p = path_.get();
    if (p == nullptr) return;
    Transform* t = transform();
    t->SetPosition(p->EvaluatePosition(position_));
    if (orientAlongPath) t->SetRotation(Quaternion::LookRotation(p->EvaluateTangent(position_)));
}

void DollyCart::Update() {
    if (path_.get() == nullptr || speed == 0.0f) return;
    SetPosition(position_ + speed * Time::deltaTime());
}

}  // namespace Engine
