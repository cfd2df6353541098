#pragma once
// The air strike's line of explosions: placed across the field in front of the camera, one
// explosion from a pool per point, Margin seconds apart, with start, midpoint and end events for
// the air strike to hang on.
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class ExplosionSetting {
public:
    std::string name;
    std::vector<std::string> templates;  // one is drawn at random for each explosion
};

class ExplosionFactory final : public Engine::Component {
public:
    static inline ExplosionFactory* Instance = nullptr;

    Engine::Ref<Engine::Transform> Camera;
    Engine::Ref<Engine::Transform> MyExplosionRect;
    float distance = 80.0f;
    float Height = 0.0f;
    float Margin = 0.04f;  // seconds between explosions (game time)
    std::vector<ExplosionSetting> settings;  // only the first is used
    Engine::Ref<Engine::Transform> ExplosionRoot;  // its children mark the explosion points

    [[nodiscard]] Engine::Event<>& StartEvent() { return mStartEvent; }
    [[nodiscard]] Engine::Event<>& MidpointEvent() { return mMidpointEvent; }
    [[nodiscard]] Engine::Event<>& EndEvent() { return mEndEvent; }

    void Show();
    void CalculateExplosionPosition(Engine::Transform* explosionRoot, Engine::Transform* camera, float height);
    // Takes its own copy of the setting, which the sequence outlives changes to.
    Engine::Routine SequentialShow(ExplosionSetting setting);
    // The explosion points (the root's descendants in hierarchy order, the root itself left out).
    [[nodiscard]] const std::vector<Engine::Ref<Engine::Transform>>& Points() const { return points; }
    // Collects the points again (after the root's children changed).
    void CollectPoints();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> points;
    Engine::Vector3 size{};
    Engine::Event<> mStartEvent;
    Engine::Event<> mMidpointEvent;
    Engine::Event<> mEndEvent;
    Engine::Ref<Engine::Transform> mExplosionRoot;
};

}  // namespace VeldmarkStudio::Brannock
