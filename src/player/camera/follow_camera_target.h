#pragma once
// The play camera's follow points, moved every physics step: a lead point pushed `distance` ahead
// of the player in the stick's camera-relative direction, an "ahead" point easing after it, and a
// follow point that eases after the player only while the player stays within 3 units (in z) of
// the lock centre; beyond that band it rests where the player crossed it.
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/movement/i_active.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class FollowCameraTarget final : public Engine::Component, public Common::IActive {
public:
    static constexpr float LockBand = 3.0f;

    Engine::Ref<Engine::GameObject> player;  // set by the player factory
    Engine::Ref<Engine::Transform> LeadTarget;
    Engine::Ref<Engine::Transform> aheadTarget;
    Engine::Ref<Engine::Transform> followTarget;
    Engine::Ref<Engine::Transform> distanceLockCenterTarget;
    Engine::Ref<Engine::Transform> distanceLockDummyTarget;
    float recoverStrong = 7.5f;
    float distance = 5.5f;
    Engine::Ref<Engine::Transform> cam;  // the main camera when not set
    bool bLookAt = false;
    Engine::Ref<Engine::Transform> LookAtTarget;
    Engine::Ref<Engine::Transform> Between;
    float margin = 0.55f;
    bool activate = true;
    Engine::Vector3 camForward{};
    float h = 0.0f;
    float v = 0.0f;
    Engine::Vector3 pos{};
    Engine::Vector3 desiredVelocity{};
    bool setAbleDummy = true;

    [[nodiscard]] bool Activate() const override { return activate; }
    void SetActivate(bool value) override { activate = value; }

    // The five follow points back onto this object (local position zero).
    void Reposition();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VeldmarkStudio::Brannock
