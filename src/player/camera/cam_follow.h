#pragma once
// Small followers of the camera rig: keep the offset a target had when the follower started,
// every physics step, holding the fixed axes where they are; and turn toward a point.
#include <memory>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Camera {

class CamFollow final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    bool fixX = false;
    bool fixY = false;
    bool fixZ = false;
    Engine::Vector3 gab{};  // target - own position when started
    Engine::Vector3 pos{};

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
    void FixedUpdate() override;
};

class CustomCamFollow final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> aheadTarget;
    std::vector<Engine::Transform*> Targets;
    bool fixX = false;
    bool fixY = false;
    bool fixZ = false;
    Engine::Vector3 gab{};
    Engine::Vector3 pos{};

    // Follows Targets[targetIndex] from now on (keeping the offset).
    void Swap(int targetIndex);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace VeldmarkStudio::Camera

namespace VeldmarkStudio::Brannock {

// Faces a point at once (Look) or turns toward it a little every frame, for good (SmoothLook).
class LookAhead final : public Engine::Component {
public:
    bool smooth = false;
    float speed = 5.0f;
    Engine::Quaternion rot{};
    Engine::Quaternion targetRotation{};

    void Look(Engine::Vector3 target);
    void SmoothLook(Engine::Vector3 target);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    Engine::Routine SmoothRoutine(Engine::Vector3 target);
    Engine::RoutineHandle routine_;
};

}  // namespace VeldmarkStudio::Brannock
