#pragma once
// A virtual camera: a pose the main camera's brain can take over. It stands at its follow target
// plus a world-space follow offset (or where its object is, without a target) and faces its
// look-at target (or keeps its object's rotation). It competes while enabled on an active object;
// the live one with the highest priority wins (on a tie the one enabled last). Its pose is worked
// out each frame after the LateUpdates, by the CameraRigSystem, and also written to its object.
#include <cstdint>
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class VirtualCamera final : public Component {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    void SetFollow(Transform* target) { follow_ = target; }
    [[nodiscard]] Transform* follow() const { return follow_.get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    [[nodiscard]] Transform* lookAt() const { return lookAt_.get(); }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    [[nodiscard]] Vector3 followOffset() const { return followOffset_; }
    int priority = 10;

    [[nodiscard]] bool isLive() const { return isActiveAndEnabled() && !IsDestroying(); }
    // The pose worked out for this frame.
    [[nodiscard]] Vector3 statePosition() const { return statePosition_; }
    [[nodiscard]] Quaternion stateRotation() const { return stateRotation_; }
    [[nodiscard]] std::uint64_t activationStamp() const { return activationStamp_; }

    // Works the pose out now (the rig system calls this every frame).
    void UpdateState();

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_{0.0f, 0.0f, -10.0f};
    Vector3 statePosition_{};
    Quaternion stateRotation_{};
    std::uint64_t activationStamp_ = 0;
    bool registered_ = false;
};

}  // namespace Engine
