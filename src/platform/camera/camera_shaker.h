#pragma once
// Shakes its object (a camera or its mount) on top of whatever places it. A shake adds trauma
// (0..1) that fades out linearly over the shake's duration; the offset is the amplitude times
// trauma squared times smooth noise at the shake's frequency, on position and rotation. The offset
// is applied after the rig's brains each frame and taken off again before them, so it never
// builds up in the transform.
#include <cstdint>
#include <memory>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"

namespace Engine {

struct CameraShakeSettings {
    float amplitude = 0.15f;         // scene units at full trauma
    float rotationAmplitude = 1.5f;  // degrees at full trauma
    float frequency = 18.0f;         // Hz
    float duration = 0.45f;          // seconds from full trauma to none
    // How much of the shake goes into each local axis: a sideways or an up-and-down shake keeps
    // to its own axes.
    Vector3 positionAxes{1.0f, 1.0f, 0.5f};
    Vector3 rotationAxes{1.0f, 1.0f, 1.0f};  // pitch, yaw, roll
};

class CameraShaker final : public Component {
public:
    CameraShaker() = default;
    CameraShaker(const CameraShaker& other);
    ~CameraShaker() override;

    CameraShakeSettings defaultShake;
    bool ignoreTimeScale = false;

    // The default shake at full strength.
    void Shake();
    // A shake with its own settings; `trauma` adds to what is left of the running one (max 1).
    void Shake(const CameraShakeSettings& settings, float trauma = 1.0f);
    void StopShaking();
    [[nodiscard]] float trauma() const { return trauma_; }
    [[nodiscard]] bool isShaking() const { return trauma_ > 0.0f; }

    // Rig system hooks: take last frame's offset off, then put this frame's on.
    void RemoveOffset();
    void ApplyOffset(float dt, float unscaledDt);

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraShakeSettings current_;
    float trauma_ = 0.0f;
    double clock_ = 0.0;
    bool applied_ = false;
    Vector3 baseLocalPosition_{};
    Quaternion baseLocalRotation_{};
    Vector3 writtenLocalPosition_{};
    Quaternion writtenLocalRotation_{};
    bool registered_ = false;
};

}  // namespace Engine
