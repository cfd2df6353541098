#pragma once
// The round's field pick-ups: a scheduler that lays coins and XP at the stage's spawn points a
// few seconds apart (four a round, at most two on the ground at once), the named monsters' gems,
// and the clean-up at the round's end.
#include <vector>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "progression/item_setting.h"
#include "state/stage_parts.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class IGainFlash;
class ItemFactory;
class SpawnPositionController;

class ItemManager final : public Engine::Component, public IFieldItems {
public:
    static ItemManager* Instance;

    static constexpr float kGroundHeight = 0.01f;
    static constexpr float kPickUpDistance = 2.5f;

    Engine::Ref<Brannock::ItemFactory> ItemFactory;
    Engine::Ref<Engine::Transform> Target;  // what the pick-ups fly to
    Engine::Ref<Engine::GameObject> Item;   // the pick-up made last
    bool PlayAnimation = false;
    Engine::Ref<Brannock::SpawnPositionController> SpawnPositionController;
    std::vector<Engine::Transform*> SpawnedItemPositionList;
    std::vector<Engine::Ref<Engine::Transform>> SpawnedAllItemList;
    IGainFlash* ScreenEffect = nullptr;
    int StageIndex = -1;
    int maxItemCountInField = 2;
    int maxItemCount = 4;
    int itemCount = 0;
    int TestRound = 1;
    int TestPlayerLevel = 1;
    // The stage manager's between-rounds event: gems still on the ground are collected by it.
    Engine::Event<>* CallPopupEvent = nullptr;

    // IFieldItems
    void SetStageIndex(int stageIndex) override { StageIndex = stageIndex; }
    void RunSchedulerForMakeItem() override;
    void StopSchedulerForMakeItem() override;
    void DestoryAllItem() override;

    // A pick-up of `type` at the spawn transform's ground spot; nullptr when it cannot be built.
    Engine::GameObject* MakeItem(ItemSetting::FieldItem type, Engine::Transform* spawnTransform);
    // A named monster's gem where it died.
    Engine::GameObject* MakeGem(Engine::Vector3 position);
    // A free spawn point of the stage position, or nullptr when none may take a pick-up now.
    [[nodiscard]] Engine::Transform* GetItemSpawnPosition() const;
    void ItemDestoryEventHandler(Engine::Transform* spawnTransform, Engine::Transform* item);

    [[nodiscard]] bool SchedulerRunning() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Scheduler();
    Engine::GameObject* Build(ItemSetting::FieldItem type, Engine::Transform* spawnTransform, Engine::Vector3 at);
    [[nodiscard]] int ValueOf(ItemSetting::FieldItem type) const;
    Engine::GameObject* PlayerObject();

    Engine::RoutineHandle scheduler_;
    Engine::Ref<Engine::GameObject> player_;
};

}  // namespace VeldmarkStudio::Brannock
