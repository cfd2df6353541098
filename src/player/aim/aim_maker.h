#pragma once
// The marker over the monster the player aims at: parented to the target, pulsing and turning
// while shown, parked hidden under its own object otherwise. One per stage scene.
#include <array>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class AimMaker final : public Engine::Component {
public:
    static inline AimMaker* Instance = nullptr;

    Engine::Vector3 DefaultLocalPosition{0.0f, 0.07f, 0.0f};
    Engine::Vector3 DefaultLocalRotation{90.0f, 0.0f, 0.0f};  // Euler degrees
    std::array<Engine::Vector3, 3> DefaultLocalScales{
        Engine::Vector3{1.2f, 1.2f, 1.2f}, Engine::Vector3{1.5f, 1.5f, 1.5f}, Engine::Vector3{2.0f, 2.0f, 2.0f}};
    Engine::Ref<Engine::Transform> Model;   // the marker object
    Engine::Ref<Engine::Transform> Target;  // what it marks

    void SetValue(Engine::Transform* target, int scaleIndex);
    void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
