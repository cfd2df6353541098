#pragma once
// Builds field pick-ups from the item settings: an object named like the model template with an
// ItemController, the model copy (and its direction marker), the glow effects and the collect effect.
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/component.h"
#include "progression/item_controller.h"
#include "progression/item_setting.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class ItemFactory final : public Engine::Component {
public:
    using DestoryAction = Field::ItemController::DestoryEvent::Callback;

    // Indexed by the item type number: coins, XP, gems.
    std::vector<ItemSetting> ItemSettings;

    // The new pick-up under this factory at local position zero; nullptr (logged) when the type
    // has no settings entry or the model template is unknown. `destoryAction` may be empty.
    Engine::GameObject* Make(ItemSetting::FieldItem type, Engine::Transform* spawnTransform, int value,
                             DestoryAction destoryAction);
};

}  // namespace VeldmarkStudio::Brannock
