/*
 * Spawns coins and XP on a timer and gems on demand, and wires each pick-up to the player, the
 * flight and the bag. Scheduler reserves a spawn point and calls MakeItem, while MakeGem is
 * reached through the DropGem hook; both end in Build. When a coin or XP pick-up completes, its
 * event comes back to ItemDestoryEventHandler, which frees the point for the scheduler.
 * SpawnedItemPositionList holds the reserved points and SpawnedAllItemList the live scheduled
 * pick-ups, so the two must be kept in step.
 */
#include "progression/item_manager.h"

#include <algorithm>

#include "cards/damage_calculator.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/monster_settings.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "player/aim/distance_check.h"
#include "progression/item_controller.h"
#include "progression/item_factory.h"
#include "progression/progression_hooks.h"
#include "progression/ui_item_count.h"
#include "state/global_data_controller.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"

namespace VeldmarkStudio::Brannock {

ItemManager* ItemManager::Instance = nullptr;

void ItemManager::Awake() {
    Instance = this;
    StageParts::FieldItems = this;
    MonsterStageHooks::Current().DropGem = [this](Engine::Vector3 position) { (void)MakeGem(position); };
}

void ItemManager::OnDestroy() {
    // Cleared only while they still point here, so a manager that has already taken over keeps its
    // registration.
    if (Instance == this) Instance = nullptr;
    if (StageParts::FieldItems == this) StageParts::FieldItems = nullptr;
    // The hook points at this manager; a later stage installs its own.
    MonsterStageHooks::Current().DropGem = nullptr;
}

bool ItemManager::SchedulerRunning() const { return IsCoroutineRunning(scheduler_); }

void ItemManager::RunSchedulerForMakeItem() {
    // Stopping first also resets the count, so a second call starts a fresh round instead of
    // running two schedulers side by side.
    StopSchedulerForMakeItem();
    scheduler_ = StartCoroutine(Scheduler(), "ItemScheduler");
}

// Ends the spawning and resets the round's count and the counter's maximum. Pick-ups already on
// the ground stay; DestoryAllItem removes those.
void ItemManager::StopSchedulerForMakeItem() {
    if (scheduler_.valid()) StopCoroutine(scheduler_);
    scheduler_ = {};
    itemCount = 0;
    if (UI::MVP::UIItemCountPresent* counter = UI::MVP::UIItemCountPresent::Instance) counter->SetMaxCount(maxItemCount);
}

// Tries at once, then again after each random pause. A try that finds no free point is not
// counted, so the round still gets its full maxItemCount, only later.
Engine::Routine ItemManager::Scheduler() {
    while (true) {
        if (Engine::Transform* point = GetItemSpawnPosition()) {
            // Reserves the point so that the next draw avoids it; ItemDestoryEventHandler gives it
            // back.
            SpawnedItemPositionList.push_back(point);
            const int draw = Engine::Random::Range(0, 10);
            (void)MakeItem(draw < 5 ? ItemSetting::FieldItem::Coin : ItemSetting::FieldItem::Exp, point);
            ++itemCount;
        }
        // Tested before the pause, so the routine ends right after the last pick-up.
        if (itemCount >= maxItemCount) co_return;
        co_await Engine::Wait::Seconds(static_cast<float>(Engine::Random::Range(2, 4)));
    }
}

Engine::Transform* ItemManager::GetItemSpawnPosition() const {
    const Brannock::SpawnPositionController* controller = SpawnPositionController.get();
    if (controller == nullptr) return nullptr;
    const SpawnPoints* points = controller->GetSpawnPoints(StageIndex);
    if (points == nullptr) return nullptr;
    const std::size_t used = SpawnedItemPositionList.size();
    if (used == 0) return points->GetSpawnPositionByRandom();
    // With the default limit of 2, two reserved points stop the spawning until one is freed. The
    // comparison with the number of points keeps the loop below from searching when all are taken.
    if (used >= points->Points.size() || static_cast<int>(used) >= maxItemCountInField) return nullptr;
    while (true) {
        Engine::Transform* point = points->GetSpawnPositionByRandom();
        if (point == nullptr) return nullptr;
        if (std::find(SpawnedItemPositionList.begin(), SpawnedItemPositionList.end(), point) == SpawnedItemPositionList.end()) {
            return point;
        }
    }
}

// Worked out when the pick-up is made, so a level gained while it lies there does not change its
// worth. Without a calculator the pick-up is still made, with value 0.
int ItemManager::ValueOf(ItemSetting::FieldItem type) const {
    DamageCalculator* calculator = DamageCalculator::Instance;
    if (calculator == nullptr) return 0;
    using G = GlobalDataController;
    switch (type) {
        case ItemSetting::FieldItem::Gem: return calculator->GetItemGemValue(G::CurrentRound);
        case ItemSetting::FieldItem::Exp: return calculator->GetItemExpValue(G::CurrentRound, G::PlayerLevel, G::SelectAbleAllCard);
        case ItemSetting::FieldItem::Coin: return calculator->GetItemCoinValue(G::CurrentRound, G::PlayerLevel);
    }
    return 0;
}

Engine::GameObject* ItemManager::PlayerObject() {
    // Looks the player up again whenever the cached reference is empty, first in the global state
    // and then by tag.
    if (player_.get() == nullptr) {
        if (Engine::Transform* p = GlobalDataController::Player.get()) {
            player_ = p->gameObject();
        } else {
            player_ = Engine::GameObject::FindWithTag("Player");
        }
    }
    return player_.get();
}

Engine::GameObject* ItemManager::MakeItem(ItemSetting::FieldItem type, Engine::Transform* spawnTransform) {
    if (spawnTransform == nullptr) return nullptr;
    return Build(type, spawnTransform, spawnTransform->position());
}

// Gems have no spawn point, so they count neither towards itemCount nor towards the limit on the
// ground.
Engine::GameObject* ItemManager::MakeGem(Engine::Vector3 position) {
    return Build(ItemSetting::FieldItem::Gem, nullptr, position);
}

// Shared by both kinds. Scheduled pick-ups report their end and are listed for the clean-up; gems
// do neither, but listen to the between-rounds event instead.
Engine::GameObject* ItemManager::Build(ItemSetting::FieldItem type, Engine::Transform* spawnTransform, Engine::Vector3 at) {
    Brannock::ItemFactory* factory = ItemFactory.get();
    if (factory == nullptr) return nullptr;
    const int value = ValueOf(type);
    const bool scheduled = type != ItemSetting::FieldItem::Gem;
    Engine::GameObject* item = factory->Make(
        type, spawnTransform, value,
        scheduled ? ItemFactory::DestoryAction([this](Engine::Transform* s, Engine::Transform* i) { ItemDestoryEventHandler(s, i); })
                  : ItemFactory::DestoryAction());
    if (item == nullptr) return nullptr;
    if (scheduled) SpawnedAllItemList.emplace_back(item->transform());
    // Only x and z come from the given position; the height is fixed, so a gem from a monster
    // above the ground still lies on it.
    item->transform()->SetPosition({at.x, kGroundHeight, at.z});

    auto* controller = item->GetComponent<Field::ItemController>();
    // Without a hook, or when it returns null, MoveToUITarget stays null and GetItem completes the
    // pick-up without a flight.
    if (const auto& addFly = ProgressionHooks::Current().AddFlyToScreen) {
        if (IFlyToScreen* fly = addFly(*item, Target.get())) {
            controller->MoveToUITarget = fly;
            fly->MoveCompleteEvent().AddListener(controller, &Field::ItemController::GetItemComplete);
        }
    }
    auto* check = item->AddComponent<DistanceCheck>();
    check->Target = PlayerObject();
    check->UseTarget = true;
    check->MixDistance = kPickUpDistance;
    // GetItem goes first because it marks the pick-up as collected; it only starts the flight or
    // queues the completion, so GaineValue still finds a live object.
    check->CloseEvent.AddListener(controller, &Field::ItemController::GetItem);
    check->CloseEvent.AddListener(controller, &Field::ItemController::DeactiveHUD);
    check->CloseEvent.AddListener(controller, &Field::ItemController::GaineValue);
    controller->DistanceCheck = check;

    if (!scheduled && CallPopupEvent != nullptr) {
        // Bound to the pick-up: once it is gone these are dropped; a collected gem ignores them.
        CallPopupEvent->AddListener(controller, &Field::ItemController::GetItem);
        CallPopupEvent->AddListener(controller, &Field::ItemController::DeactiveHUD);
        CallPopupEvent->AddListener(controller, &Field::ItemController::GaineValue);
    }
    Item = item;
    return item;
}

void ItemManager::ItemDestoryEventHandler(Engine::Transform* spawnTransform, Engine::Transform* item) {
    if (spawnTransform != nullptr) std::erase(SpawnedItemPositionList, spawnTransform);
    // Also sweeps out references whose object has gone in the meantime.
    std::erase_if(SpawnedAllItemList, [item](const Engine::Ref<Engine::Transform>& t) { return t.get() == item || t.get() == nullptr; });
    if (ScreenEffect != nullptr) ScreenEffect->Show();
}

// Destroying a pick-up this way raises no ItemDestoryEvent, so both lists are cleared here by
// hand, and there is no payout or flash. A pick-up already in flight has paid its value at
// collection.
void ItemManager::DestoryAllItem() {
    SpawnedItemPositionList.clear();
    for (const Engine::Ref<Engine::Transform>& t : SpawnedAllItemList) {
        if (Engine::Transform* item = t.get()) Engine::Object::Destroy(item->gameObject());
    }
    SpawnedAllItemList.clear();
}

}  // namespace VeldmarkStudio::Brannock
