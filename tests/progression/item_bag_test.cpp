// The stage's item bag, its popup and the round's pick-up counter.
#include <gtest/gtest.h>

#include <string>

#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/experience/exp_model.h"
#include "economy/experience/exp_presenter.h"
#include "field_items_fixture.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "state/stage_parts.h"
#include "support/store_fixture.h"

namespace {

using namespace Brannock::Testing;

class ItemBagTest : public FieldItemsTest {
protected:
    StoreAndClock env;
    // Null unless a test calls Wallet; tests that look only at the bag's totals go without
    // balances.
    B::CoinPresenter* coins = nullptr;
    B::GemPresenter* gems = nullptr;
    B::ExpPresenter* exp = nullptr;

    // The player's balances, started before the stage as the lobby's are.
    void Wallet() {
        world.MakeCurrent();
        Engine::GameObject* o = Make("Wallet");
        coins = o->AddComponent<B::CoinPresenter>();
        gems = o->AddComponent<B::GemPresenter>();
        exp = o->AddComponent<B::ExpPresenter>();
        Frames(1);
    }

    // Returns void because ASSERT_NE needs it. A failed assert leaves only this helper, and the
    // calling test goes on.
    static void Press(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    }
};

TEST_F(ItemBagTest, AStageStartedAtALaterRoundStartsWithThatManyCoinsAndXP) {
    // Set before Build, since the bag takes its starting coins and XP from it: round 5 gives 5 of
    // each and no gem.
    G::SelectRound = 5;
    Build(2);
    EXPECT_EQ(bag->StageGainedCoin, 5);
    EXPECT_EQ(bag->StageGainedXP, 5);
    EXPECT_EQ(bag->StageGainedGem, 0);
    EXPECT_EQ(G::StageGainedCoin, 5);
    EXPECT_EQ(G::StageGainedXP, 5);
    // Adds to the totals instead of replacing them: 5 + 3 = 8 for both.
    bag->UpdateDefaultReward(3);
    EXPECT_EQ(bag->GainedCoin(), 8);
    EXPECT_EQ(bag->GainedXP(), 8);
    EXPECT_EQ(G::StageGainedXP, 8);
}

TEST_F(ItemBagTest, TheAdvertisedRewardDoublesEveryTotalAndPaysIt) {
    Wallet();
    G::SelectRound = 5;
    Build(2);
    ASSERT_EQ(B::StageParts::RewardBag, bag);
    const int xpBefore = exp->Model->data.CurrentExp;
    bag->AddCoin(20);
    bag->AddGem(3);
    // The factor is 2 and covers the starting amount too: coins (5 + 20) * 2 = 50, gems 3 * 2 = 6,
    // XP 5 * 2 = 10. Both the bag and the wallet get the doubled sums.
    B::StageParts::RewardBag->GainReward(G::RoundEndRewardTimes);
    EXPECT_EQ(bag->StageGainedCoin, 50);
    EXPECT_EQ(bag->StageGainedGem, 6);
    EXPECT_EQ(bag->StageGainedXP, 10);
    EXPECT_EQ(G::StageGainedCoin, 50);
    EXPECT_EQ(G::StageGainedGem, 6);
    EXPECT_EQ(coins->GetCoin(), 50);
    EXPECT_EQ(gems->GetGem(), 6);
    // The difference of CurrentExp below is the paid XP only as long as no level-up has come
    // between.
    ASSERT_EQ(exp->Model->data.level, 0) << "10 XP stay below the first level-up";
    EXPECT_EQ(exp->Model->data.CurrentExp - xpBefore, 10);
}

TEST_F(ItemBagTest, ThePlainRewardPaysTheTotalsOnce) {
    Wallet();
    Build(2);
    bag->AddCoin(20);
    bag->AddXP(10);
    bag->GainReward(1);
    EXPECT_EQ(coins->GetCoin(), 20);
    EXPECT_EQ(gems->GetGem(), 0);
    EXPECT_EQ(bag->StageGainedXP, 10);
}

TEST_F(ItemBagTest, TheBagButtonOpensThePopupAndHoldsGameTime) {
    G::SelectRound = 2;
    Build(2);
    bag->AddCoin(20);
    bag->AddGem(3);
    Press(B::kItemBagButtonName);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(bag->IsPopupOpen());
    Engine::GameObject* popup = Engine::GameObject::Find(B::kItemBagPopupTemplate);
    ASSERT_NE(popup, nullptr);
    auto* view = popup->GetComponent<B::UI::UIItmeBagPopupView>();
    // The 2 of the starting round are part of the rows: 2 + 20 coins, 2 XP, and 3 gems without a
    // starting amount.
    EXPECT_EQ(view->Coin->text(), "+22");
    EXPECT_EQ(view->Exp->text(), "+2");
    EXPECT_EQ(view->Gem->text(), "+3");
    // A second press while it is open opens nothing more.
    Press(B::kItemBagButtonName);
    EXPECT_EQ(world.FindObjectsOfType<B::UI::UIItmeBagPopupView>().size(), 1u);

    // Moved away from 0.02 on purpose, so the check after closing shows that the close sets it
    // back and does not merely leave it alone.
    Engine::Time::SetFixedDeltaTime(0.01f);
    Press(B::kItemBagCloseButtonName);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);
    // Time runs again at the press itself, while the popup gets thirty frames to be gone.
    Frames(30);
    EXPECT_FALSE(bag->IsPopupOpen());
    EXPECT_EQ(Engine::GameObject::Find(B::kItemBagPopupTemplate), nullptr);
}

TEST_F(ItemBagTest, TheStageClosesAnOpenBagPopupAndTimeRunsAgain) {
    Build(2);
    Press(B::kItemBagButtonName);
    ASSERT_TRUE(B::StageParts::RewardBag->IsPopupOpen());
    B::StageParts::RewardBag->ClosePopup();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(B::StageParts::RewardBag->IsPopupOpen());
}

TEST_F(ItemBagTest, TheCounterGoesBelowZeroWhenAGemComesOnTopOfTheFour) {
    Build(5);
    G::CurrentRound = 5;
    manager->RunSchedulerForMakeItem();
    int collected = 0;
    // The limit of ten turns ends the loop if the scheduler gets stuck; the assert below then
    // reports it.
    for (int i = 0; i < 10 && collected < 4; ++i) {
        for (auto* item : Lying()) {
            Collect(item);
            ++collected;
        }
        Seconds(3.1f);
    }
    ASSERT_EQ(collected, 4);
    EXPECT_EQ(counter->CurrentCount, 0);
    Engine::GameObject* gem = manager->MakeGem({50.0f, 0.0f, 50.0f});
    Collect(gem->GetComponent<B::Field::ItemController>());
    // A gem counts down like the scheduled four, and nothing stops the counter at zero: 4 - 4 - 1
    // = -1.
    EXPECT_EQ(counter->CurrentCount, -1);
    EXPECT_EQ(counter->View->RemainCount->text(), "-1");
    // The next round's start sets it back.
    manager->RunSchedulerForMakeItem();
    EXPECT_EQ(counter->CurrentCount, 4);
    EXPECT_EQ(counter->MaxCount, 4);
    EXPECT_EQ(counter->View->RemainCount->text(), "4");
}

TEST_F(ItemBagTest, OneCounterForTheWholeRun) {
    Build(2);
    Engine::GameObject* second = Make("Second Counter");
    const Engine::ObjectId id = second->GetInstanceID();
    second->AddComponent<B::UI::MVP::UIItemCountPresent>();
    Frames(1);
    // The newcomer gives way: its whole object is destroyed and Instance stays with the first.
    EXPECT_EQ(B::UI::MVP::UIItemCountPresent::Instance, counter);
    EXPECT_FALSE(Engine::Object::IsAlive(id));
    // The stage builder leaves the living counter alone.
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Another Canvas");
    EXPECT_EQ(B::BuildItemBag(canvas->transform()).counter, nullptr);
}

TEST_F(ItemBagTest, TheBagLeavesTheStagePartsWhenItGoes) {
    Build(2);
    // The pointer in StageParts outlives the bag, so leaving it set would hand the next stage a
    // destroyed object.
    Engine::Object::Destroy(bag->gameObject());
    Frames(1);
    EXPECT_EQ(B::StageParts::RewardBag, nullptr);
}

}  // namespace
