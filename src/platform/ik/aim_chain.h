#pragma once
// The shared core of the aiming solvers: a chain of bones (root first) turned, a share each, so
// that an axis of the chain's end points at a target. Each solve starts again from the pose the
// bones had apart from the solver (an animator's pose of this frame, or the rest pose), so the
// result never builds up from frame to frame and switching the solver off lets the pose go back.
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/object.h"

namespace Engine {

class Transform;

class AimChain {
public:
    struct Bone {
        Ref<Transform> transform;
        float weight = 1.0f;
        Quaternion baseLocal{};     // the pose apart from the solver
        Quaternion writtenLocal{};  // what the solver wrote last
        bool written = false;
    };

    void AddBone(Transform* bone, float weight);
    void ClearBones() { bones_.clear(); }
    [[nodiscard]] const std::vector<Bone>& bones() const { return bones_; }
    void SetAim(Transform* aimTransform, Vector3 localAxis);
    [[nodiscard]] Transform* aimTransform() const { return aim_.get(); }
    [[nodiscard]] Vector3 axis() const { return axis_; }

    // Turns the chain toward `target` with an overall weight (0..1); each bone's turn per
    // iteration is limited to `maxDegreesPerBone` (0: no limit).
    void Solve(Vector3 target, float weight, int iterations, float maxDegreesPerBone);
    // Puts back the pose apart from the solver (bones nobody else moved since the last solve).
    void Restore();
    // Angle in degrees between the aim axis and the direction from the aim transform to `target`.
    [[nodiscard]] float AngleTo(Vector3 target) const;

private:
    void TakeBasePose();
    std::vector<Bone> bones_;
    Ref<Transform> aim_;
    Vector3 axis_{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
