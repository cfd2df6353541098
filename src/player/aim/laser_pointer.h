#pragma once
// The laser beam on the gun: a factory that hangs a copy of the beam template under the gun hand,
// and the beam itself, drawn every frame from its emitter straight ahead.
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/weapons/weapon_interfaces.h"

namespace Engine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class LaserPointerFactory final : public Engine::Component {
public:
    std::string Template = "LaserPointer";  // the beam template's name
    Engine::Ref<Engine::Transform> Anchor;
    Engine::Vector3 InitPosition{};
    Engine::Vector3 InitRotation{};  // Euler degrees
    ILaserPointer* iLaserPointer = nullptr;  // of the last copy

    // A copy of the template under Anchor at InitPosition / InitRotation; its beam through
    // `laserPointer` (null when the template has none). Null when the template is unknown.
    Engine::GameObject* Make(ILaserPointer*& laserPointer);
};

// The beam: point 0 at the first listed emitter, point 1 MaxLength ahead of it.
class LaserPointerActor : public Engine::Component, public ILaserPointer {
public:
    std::vector<Engine::Ref<Engine::Transform>> laserPointers;  // the first is the emitter
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    float MaxLength = 100.0f;
    bool isAble = true;
    Engine::Vector3 tmpPos{};  // the last end point

    LaserPointerActor() = default;
    LaserPointerActor(const LaserPointerActor&) = default;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] bool IsAble() const { return isAble; }
    void SetActivate(bool value) override;

protected:
    LaserPointerActor(float maxLength, bool able) : MaxLength(maxLength), isAble(able) {}
    void Awake() override;
    void Update() override;
};

// The same beam, shorter and off until switched on.
class LaserPoint final : public LaserPointerActor {
public:
    LaserPoint() : LaserPointerActor(50.0f, false) {}
    LaserPoint(const LaserPoint&) = default;
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace VeldmarkStudio::Brannock
