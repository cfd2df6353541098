/*
 * Assembles the item manager, its factory and the flight target in the current world.
 * BuildFieldItems registers the looks first, then creates the objects and hands the factory, the
 * target's transform and the scene's own pieces to the manager. ItemUiTargetFollower keeps moving
 * that target afterwards, so the point the pick-ups head for follows the camera.
 */
#include "progression/field_items_builder.h"

#include "platform/camera/camera.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "progression/field_item_looks.h"
#include "progression/item_factory.h"
#include "progression/item_manager.h"
#include "state/spawn_position_controller.h"

namespace VeldmarkStudio::Brannock {

void ItemUiTargetFollower::LateUpdate() {
    // Without a camera of its own it uses the main one, looked up again on each call; with
    // neither, the target stays where it was.
    Engine::Camera* camera = Camera.get();
    if (camera == nullptr) camera = Engine::Camera::main();
    if (camera == nullptr) return;
    transform()->SetPosition(camera->ViewportToWorldPoint(Viewport));
}

std::vector<ItemSetting> CopyItemSettings(const std::vector<std::unique_ptr<ItemSetting>>& items) {
    std::vector<ItemSetting> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        // Null records are skipped, so later ones move down: {A, null, B} becomes {A, B}.
        if (item != nullptr) out.push_back(*item);
    }
    return out;
}

ItemManager* BuildFieldItems(const FieldItemsSetup& setup) {
    Engine::World& world = Engine::World::Current();
    RegisterFieldItemTemplates(world, setup.items);
    world.BeginConstruction();
    Engine::GameObject* root = world.CreateGameObject(kItemManagerObjectName);
    Engine::GameObject* factoryObject = world.CreateGameObject(kItemFactoryObjectName, root->transform());
    auto* factory = factoryObject->AddComponent<ItemFactory>();
    factory->ItemSettings = setup.items;

    Engine::GameObject* target = world.CreateGameObject(kItemUiTargetObjectName, root->transform());
    auto* follower = target->AddComponent<ItemUiTargetFollower>();
    follower->Camera = setup.camera;

    auto* manager = root->AddComponent<ItemManager>();
    manager->ItemFactory = factory;
    manager->Target = target->transform();
    manager->SpawnPositionController = setup.spawnPositions;
    manager->CallPopupEvent = setup.callPopupEvent;
    manager->ScreenEffect = setup.screenEffect;
    manager->StageIndex = setup.stageIndex;
    // The references above are set before construction ends; add new ones inside the pair as well.
    world.EndConstruction();
    return manager;
}

}  // namespace VeldmarkStudio::Brannock
