// The round's pick-ups: where and when they appear, what they are worth, how they are collected
// and what the round's end does to them.
#include <gtest/gtest.h>

#include <algorithm>

#include "field_items_fixture.h"
#include "monsters/entity/monster_factory.h"
#include "monsters/monster_settings.h"
#include "platform/audio/audio.h"
#include "player/aim/distance_check.h"
#include "progression/feedback_links.h"
#include "state/stage_parts.h"

namespace {

using namespace Brannock::Testing;

TEST_F(FieldItemsTest, RegistersAsTheStagesFieldItemsAndLeavesCleanly) {
    Build(3);
    EXPECT_EQ(B::StageParts::FieldItems, manager);
    EXPECT_EQ(B::ItemManager::Instance, manager);
    EXPECT_TRUE(static_cast<bool>(B::MonsterStageHooks::Current().DropGem));
    // Destruction takes effect with the frame that follows, and a stage that is gone must leave no
    // stale pointer or hook behind for the next one.
    Engine::Object::Destroy(manager->gameObject());
    Frames(1);
    EXPECT_EQ(B::StageParts::FieldItems, nullptr);
    EXPECT_EQ(B::ItemManager::Instance, nullptr);
    EXPECT_FALSE(static_cast<bool>(B::MonsterStageHooks::Current().DropGem));
}

TEST_F(FieldItemsTest, ASinglePointNeverHoldsTwoPickUps) {
    Build(1);
    manager->RunSchedulerForMakeItem();
    // 1200 frames, about twenty seconds at sixty frames a second, cover many scheduler steps. The
    // check sits inside the loop because two pick-ups sharing the point for a moment would not
    // show at the end.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        ASSERT_LE(Lying().size(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(manager->itemCount, 1) << "the busy point blocks the scheduler";
    // Collecting frees the point: the next step lays the next one there.
    Collect(Lying().front());
    // 3.1 seconds is just over the scheduler's longest wait of 3 seconds, so at least one step
    // falls inside it.
    Seconds(3.1f);
    EXPECT_EQ(manager->itemCount, 2);
    ASSERT_EQ(Lying().size(), 1u);
    EXPECT_EQ(manager->SpawnedItemPositionList, std::vector<Engine::Transform*>{points[0]});
}

TEST_F(FieldItemsTest, TwoOnTheGroundAtMostAndFourARound) {
    Build(5);
    manager->RunSchedulerForMakeItem();
    EXPECT_EQ(manager->itemCount, 1) << "the first pick-up comes at once";
    // The second follows 2 or 3 seconds later.
    Seconds(1.9f);
    // 1.9 seconds is just short of the shortest wait; with the next 1.2 it makes 3.1, just past
    // the longest one. Both random waits therefore fit between the two checks.
    EXPECT_EQ(manager->itemCount, 1);
    Seconds(1.2f);
    EXPECT_EQ(manager->itemCount, 2);
    Seconds(20.0f);
    EXPECT_EQ(Lying().size(), 2u);
    // itemCount counts what the round has made, not what lies there, so with both still on the
    // ground it stays at 2.
    EXPECT_EQ(manager->itemCount, 2);
    const auto spots = manager->SpawnedItemPositionList;
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_NE(spots[0], spots[1]);
    // Keep collecting: the round still makes only four.
    for (int i = 0; i < 10; ++i) {
        // Ten turns of 3.1 seconds are far more than the remaining two pick-ups need, so a fifth
        // one would have time to appear.
        for (auto* item : Lying()) Collect(item);
        Seconds(3.1f);
    }
    EXPECT_EQ(manager->itemCount, 4);
    EXPECT_FALSE(manager->SchedulerRunning());
    EXPECT_TRUE(Lying().empty());
    EXPECT_TRUE(manager->SpawnedItemPositionList.empty());
    EXPECT_TRUE(manager->SpawnedAllItemList.empty());
    EXPECT_EQ(flash.shown, 4) << "one gain flash per scheduled pick-up";
    // A new round starts over.
    manager->RunSchedulerForMakeItem();
    // The restart puts itemCount back to zero and lays the first pick-up in the same call, hence 1
    // and not 5.
    EXPECT_EQ(manager->itemCount, 1);
    EXPECT_EQ(counter->CurrentCount, 4);
}

TEST_F(FieldItemsTest, ValuesComeFromTheRoundAndThePlayerLevel) {
    Build(3);
    struct Case {
        Kind kind;
        int round;
        int value;
    };
    // A gem is worth 3 in round 5 and still 1 in round 0. The coin and the XP orb are both made at
    // points[0], since it is the scheduler and not MakeItem that keeps a second pick-up off a busy
    // point.
    for (const Case c : {Case{Kind::Coin, 0, 20}, Case{Kind::Exp, 0, 10}, Case{Kind::Gem, 5, 3}, Case{Kind::Gem, 0, 1}}) {
        G::CurrentRound = c.round;
        Engine::GameObject* item = c.kind == Kind::Gem ? manager->MakeGem({1.0f, 2.0f, 3.0f}) : manager->MakeItem(c.kind, points[0]);
        ASSERT_NE(item, nullptr);
        auto* controller = item->GetComponent<B::Field::ItemController>();
        EXPECT_EQ(controller->Value, c.value) << static_cast<int>(c.kind) << " in round " << c.round;
        EXPECT_EQ(controller->Type, c.kind);
    }
}

TEST_F(FieldItemsTest, APickUpLiesOnTheGroundWithItsModelGlowAndMarker) {
    Build(2);
    Engine::GameObject* item = manager->MakeItem(Kind::Coin, points[1]);
    ASSERT_NE(item, nullptr);
    const Engine::Vector3 at = item->transform()->position();
    EXPECT_FLOAT_EQ(at.x, points[1]->position().x);
    // Only x and z come from the point; the height is the fixed one, whatever the point's own y
    // is.
    EXPECT_FLOAT_EQ(at.y, B::ItemManager::kGroundHeight);
    EXPECT_FLOAT_EQ(at.z, points[1]->position().z);
    auto* controller = item->GetComponent<B::Field::ItemController>();
    EXPECT_EQ(item->name(), "Item_Coin");
    ASSERT_NE(controller->Model.get(), nullptr);
    EXPECT_NE(controller->MainEffect.get(), nullptr);
    EXPECT_NE(controller->SubEffect.get(), nullptr);
    ASSERT_NE(controller->HUDNaviElement.get(), nullptr);
    EXPECT_EQ(controller->DistanceCheck->MixDistance, B::ItemManager::kPickUpDistance);
    EXPECT_EQ(controller->DistanceCheck->Target.get(), player);
    EXPECT_EQ(manager->Item.get(), item);
    // 2.6 units away is not yet close enough; 2.4 is.
    player->transform()->SetPosition(at + Engine::Vector3{2.6f, 0.0f, 0.0f});
    // The distance is looked at once the frame runs, so moving the player alone collects nothing.
    // The offsets start from the item's own position, which leaves x as the only difference.
    Frames(1);
    EXPECT_FALSE(controller->Collected());
    player->transform()->SetPosition(at + Engine::Vector3{2.4f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(controller->Collected());
    EXPECT_FALSE(controller->HUDNaviElement->activeSelf());
    EXPECT_FALSE(controller->MainEffect->activeSelf());
}

TEST_F(FieldItemsTest, CollectingPutsTheValueInTheBagAndCountsDown) {
    Build(3);
    Engine::AudioSystem::Current().ClearLog();
    manager->RunSchedulerForMakeItem();
    ASSERT_EQ(counter->CurrentCount, 4);
    B::Field::ItemController* item = Lying().front();
    // Which kind the scheduler lays first is random, so the kind and the value are read
    // beforehand; the object is gone by the end of the test. Its id stays usable then, where a
    // pointer would dangle.
    const Kind kind = item->Type;
    const int value = item->Value;
    const Engine::ObjectId object = item->gameObject()->GetInstanceID();
    Collect(item);
    EXPECT_EQ(kind == Kind::Coin ? bag->StageGainedCoin : bag->StageGainedXP, value);
    EXPECT_EQ(kind == Kind::Coin ? G::StageGainedCoin : G::StageGainedXP, value);
    EXPECT_EQ(counter->CurrentCount, 3);
    EXPECT_EQ(counter->View->RemainCount->text(), "3");
    const auto fired = Engine::AudioSystem::Current().FiredEventNames();
    EXPECT_EQ(std::count(fired.begin(), fired.end(), kind == Kind::Coin ? "SFX_GetCoin" : "SFX_GetXP"), 1);
    // Without a flight it ends where it lay, freeing its point.
    Frames(2);
    EXPECT_FALSE(Engine::Object::IsAlive(object));
    EXPECT_TRUE(manager->SpawnedItemPositionList.empty());
    EXPECT_EQ(flash.shown, 1);
}

// A flight that only arrives when the test says so.
class HeldFlight final : public Engine::Component, public B::IFlyToScreen {
public:
    int moves = 0;
    Engine::Event<> arrived;
    void Move() override { ++moves; }
    Engine::Event<>& MoveCompleteEvent() override { return arrived; }
};

TEST_F(FieldItemsTest, AFlyingPickUpEndsWhenItArrivesAndOnlyOnce) {
    Engine::Transform* flownTo = nullptr;
    // Set before Build and MakeItem, because the flight is attached when the item is made, as the
    // GetComponent below shows. The pointer passed in is kept to compare it with the manager's
    // Target.
    B::ProgressionHooks::Current().AddFlyToScreen = [&flownTo](Engine::GameObject& item, Engine::Transform* target) {
        flownTo = target;
        return item.AddComponent<HeldFlight>();
    };
    Build(3);
    Engine::GameObject* object = manager->MakeItem(Kind::Exp, points[0]);
    // The scheduler is not used here, so the test marks the point as taken itself; otherwise the
    // empty list at the end would prove nothing.
    manager->SpawnedItemPositionList.push_back(points[0]);
    const Engine::ObjectId id = object->GetInstanceID();
    auto* flight = object->GetComponent<HeldFlight>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flownTo, manager->Target.get());
    Collect(object->GetComponent<B::Field::ItemController>());
    EXPECT_EQ(flight->moves, 1);
    Frames(3);
    ASSERT_TRUE(Engine::Object::IsAlive(id)) << "still flying";
    EXPECT_EQ(bag->StageGainedXP, 10) << "the value is in the bag as soon as it is touched";
    // Close to its target the flight reports every frame.
    flight->arrived.Invoke();
    // The second report comes before the object is removed. It must not end the pick-up again, or
    // the flash would be counted twice.
    flight->arrived.Invoke();
    Frames(1);
    EXPECT_FALSE(Engine::Object::IsAlive(id));
    EXPECT_EQ(flash.shown, 1);
    EXPECT_TRUE(manager->SpawnedItemPositionList.empty());
}

TEST_F(FieldItemsTest, WithTheStagesFeedbackAPickUpFliesToItsCounterAndEndsThere) {
    B::InstallFeedbackLinks();
    Build(2);
    Engine::GameObject* object = manager->MakeItem(Kind::Coin, points[1]);
    manager->SpawnedItemPositionList.push_back(points[1]);
    const Engine::ObjectId id = object->GetInstanceID();
    const Engine::Vector3 target = manager->Target->position();
    const float start = Engine::Vector3::Distance(object->transform()->position(), target);
    // From too close the pick-up could arrive at once, and the checks of the flight under way
    // would fail without reason.
    ASSERT_GT(start, 5.0f);
    Collect(object->GetComponent<B::Field::ItemController>());
    ASSERT_TRUE(Engine::Object::IsAlive(id));
    EXPECT_LT(Engine::Vector3::Distance(object->transform()->position(), target), start) << "on its way";
    EXPECT_EQ(bag->StageGainedCoin, 20);
    Frames(40);
    EXPECT_FALSE(Engine::Object::IsAlive(id)) << "arrived and gone";
    EXPECT_EQ(flash.shown, 1);
    EXPECT_TRUE(manager->SpawnedItemPositionList.empty());
}

TEST_F(FieldItemsTest, TheRoundsEndDestroysUncollectedCoinsWithoutPayingThem) {
    Build(3);
    manager->RunSchedulerForMakeItem();
    Seconds(3.1f);
    ASSERT_EQ(Lying().size(), 2u);
    manager->StopSchedulerForMakeItem();
    // The scheduler is stopped first: still running, it could lay a new pick-up on the points
    // freed here.
    manager->DestoryAllItem();
    Frames(1);
    EXPECT_TRUE(Lying().empty());
    EXPECT_EQ(bag->StageGainedCoin, 0);
    EXPECT_EQ(bag->StageGainedXP, 0);
    EXPECT_TRUE(manager->SpawnedItemPositionList.empty());
    EXPECT_TRUE(manager->SpawnedAllItemList.empty());
    EXPECT_EQ(manager->itemCount, 0);
    EXPECT_FALSE(manager->SchedulerRunning());
    Seconds(5.0f);
    EXPECT_TRUE(Lying().empty()) << "the stopped scheduler lays nothing more";
}

TEST_F(FieldItemsTest, ANamedMonstersGemIsCollectedAtTheRoundsEndOnce) {
    Build(3);
    G::CurrentRound = 5;
    // The drop goes through the hook the monsters use. The height of 1.5 is replaced by the ground
    // height, and round 5 makes the gem worth 3.
    B::MonsterStageHooks::Current().DropGem({4.0f, 1.5f, -2.0f});
    std::vector<B::Field::ItemController*> gems = Lying(true);
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->Type, Kind::Gem);
    EXPECT_FLOAT_EQ(gems[0]->transform()->position().y, B::ItemManager::kGroundHeight);
    EXPECT_TRUE(manager->SpawnedAllItemList.empty()) << "gems are not the scheduler's";
    // The round's end clears coins and XP but leaves the gem to the between-rounds event.
    manager->DestoryAllItem();
    Frames(1);
    ASSERT_EQ(Lying(true).size(), 1u);
    // The event fires three times: first to pay 3, then while the collected gem is still waiting
    // to be destroyed, then after it is gone. A total of 6 or 9 would mean a double payment.
    callPopup.Invoke();
    EXPECT_EQ(bag->StageGainedGem, 3);
    callPopup.Invoke();
    Frames(2);
    callPopup.Invoke();
    EXPECT_EQ(bag->StageGainedGem, 3);
    EXPECT_TRUE(Lying(true).empty());
    EXPECT_EQ(flash.shown, 0) << "gems do not flash";
}

TEST_F(FieldItemsTest, AGemPickedUpByHandIsNotPaidAgainAtTheRoundsEnd) {
    Build(3);
    G::CurrentRound = 5;
    Engine::GameObject* gem = manager->MakeGem({20.0f, 0.0f, 20.0f});
    Collect(gem->GetComponent<B::Field::ItemController>());
    EXPECT_EQ(bag->StageGainedGem, 3);
    // No frame has run since the touch, so the gem may still exist; the event has to tell that it
    // is already collected.
    callPopup.Invoke();
    EXPECT_EQ(bag->StageGainedGem, 3);
}

}  // namespace
