#pragma once
// One field pick-up: its model and glow, the proximity check that collects it, the flight to its
// counter and the value it carries into the bag.
#include <memory>
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "progression/item_setting.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {
class DistanceCheck;
class IFlyToScreen;
}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Brannock::Field {

// Name of the on-screen direction marker inside a pick-up's model.
inline constexpr const char* kHudNaviElementName = "HUD Navi Element";

class ItemController final : public Engine::Component {
public:
    using DestoryEvent = Engine::Event<Engine::Transform*, Engine::Transform*>;  // (spawn point, pick-up)

    static constexpr float kGainEffectHeight = 2.0f;

    Engine::Ref<Engine::GameObject> Model;
    Engine::Ref<Engine::GameObject> MainEffect;
    Engine::Ref<Engine::GameObject> SubEffect;
    Engine::Ref<Brannock::DistanceCheck> DistanceCheck;
    IFlyToScreen* MoveToUITarget = nullptr;  // on this object; null: completes where it lies
    Engine::Ref<Engine::Transform> spawmTransform;
    Engine::Ref<Engine::GameObject> HUDNaviElement;
    int Value = 0;
    ItemSetting::FieldItem Type = ItemSetting::FieldItem::Coin;
    std::string GainEffectTemplate;  // registered template name; empty: none
    DestoryEvent ItemDestoryEvent;

    // Collecting, in this order when the player comes close.
    void GetItem();
    void DeactiveHUD();
    void GaineValue();
    // The flight arrived: hides the model, reports coins and XP, destroys the pick-up.
    void GetItemComplete();

    void Activate(Engine::Vector3 position);
    void Deactivate();
    void SetActiveHUD(bool value);

    // Collected once; a gem on the ground at the round's end is collected by that event, never twice.
    [[nodiscard]] bool Collected() const { return collected_; }

private:
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value);

    bool collected_ = false;
    bool valueGiven_ = false;
    bool completed_ = false;
};

}  // namespace VeldmarkStudio::Brannock::Field
