#pragma once
// Sits on the main camera and hands its pose to the live virtual camera with the highest
// priority, blending over `defaultBlend` seconds whenever that changes: from the camera's own
// (play) pose to a virtual camera, between virtual cameras, and back to the own pose when none is
// live. The own pose is whatever the camera's transform holds apart from the brain's writing, so a
// play camera mounted on moving parents keeps following them and is blended back to exactly.
// Runs each frame after the LateUpdates (CameraRigSystem).
#include <cstdint>
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class VirtualCamera;

enum class CameraBlendStyle : std::uint8_t { Cut, Linear, EaseInOut };

class CameraBrain final : public Component {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other);
    ~CameraBrain() override;

    float defaultBlend = 2.0f;  // seconds
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
    bool ignoreTimeScale = false;

    // The live virtual camera the brain is on (or blending to); nullptr on the own pose.
    [[nodiscard]] VirtualCamera* activeVirtualCamera() const { return target_.get(); }
    [[nodiscard]] bool isBlending() const { return blending_; }
    // 0..1 through the running blend (1 when not blending).
    [[nodiscard]] float blendProgress() const;

    // One frame (the rig system calls this after the virtual cameras).
    void Tick(VirtualCamera* live, float dt, float unscaledDt);

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReadOwnPose(Vector3& position, Quaternion& rotation);
    void Write(Vector3 position, Quaternion rotation);
    void RestoreOwnPose();

    Ref<VirtualCamera> target_;
    bool hasTarget_ = false;  // target_ was set (so a destroyed target counts as a change)
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    Vector3 fromPosition_{};
    Quaternion fromRotation_{};
    Vector3 lastPosition_{};      // world pose output last frame
    Quaternion lastRotation_{};
    bool writing_ = false;        // the brain wrote the transform last frame
    Vector3 writtenLocalPosition_{};
    Quaternion writtenLocalRotation_{};
    Vector3 ownLocalPosition_{};
    Quaternion ownLocalRotation_{};
    bool registered_ = false;
};

}  // namespace Engine
