#pragma once
// Assembles the field pick-ups of a stage scene: the item manager with its factory, the pick-up
// templates the settings name, and the point in front of the camera the pick-ups fly to.
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "progression/item_setting.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class IGainFlash;
class ItemManager;
class SpawnPositionController;

inline constexpr const char* kItemManagerObjectName = "ItemManager";
inline constexpr const char* kItemFactoryObjectName = "ItemFactory";
inline constexpr const char* kItemUiTargetObjectName = "Item UI Target";

// Keeps the pick-ups' flight target at a fixed spot of the view (by the bag, top right), at a
// fixed distance in front of the camera, whatever the window's shape.
class ItemUiTargetFollower final : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Camera;
    Engine::Vector3 Viewport{0.94f, 0.9f, 4.0f};  // x, y in 0..1; z the distance

protected:
    void LateUpdate() override;
};

struct FieldItemsSetup {
    std::vector<ItemSetting> items;                      // by item type number (the pack's items)
    SpawnPositionController* spawnPositions = nullptr;   // the stage scene's
    Engine::Camera* camera = nullptr;                    // the play camera (main camera when null)
    Engine::Event<>* callPopupEvent = nullptr;           // the stage manager's between-rounds event
    IGainFlash* screenEffect = nullptr;                  // the gain flash, when the stage has one
    int stageIndex = -1;                                 // the stage manager sets it again
};

// The content pack's item records as the setup takes them.
[[nodiscard]] std::vector<ItemSetting> CopyItemSettings(const std::vector<std::unique_ptr<ItemSetting>>& items);

// Call from the stage scene's builder (inside its construction). The manager registers itself as
// the stage's field items and installs the named monsters' gem drop.
ItemManager* BuildFieldItems(const FieldItemsSetup& setup);

}  // namespace VeldmarkStudio::Brannock
