// The research notices paid in coins or gems, the price tag under locked cards, and the quit notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_setting.h"
#include "cards/card_upgrade_events.h"
#include "cards/ui_card_presenter.h"
#include "economy/ui_notify_upgrade_popup.h"
#include "economy/ui_purchase_mini_view.h"
#include "economy_fakes.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;

// Three cards and the objects that run research, with a fake wallet that holds the money and
// records the notices shown to the player.
class ResearchNoticeTest : public Brannock::Testing::WorldTest {
protected:
    Brannock::Testing::StoreAndClock env;
    Brannock::Testing::FakeWallet wallet;
    // The model keeps pointers to these elements, so the vector must stay at its three cards once
    // SetUp() has run.
    std::vector<CardSetting> cards = std::vector<CardSetting>(3);
    UICardModel* model = nullptr;
    GlobalDataController* global = nullptr;

    void SetUp() override {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Name and level cap are set before Load(), so the card is already identified when it
            // reads its state.
            cards[i].name = "Card" + std::to_string(i);
            cards[i].maxLevel = 10;
            cards[i].Load();
        }
        global = Make("Global")->AddComponent<GlobalDataController>();
        Engine::GameObject* lobby = Make("Cards");
        model = lobby->AddComponent<UICardModel>();
        for (CardSetting& card : cards) model->cardSettings.push_back(&card);
        lobby->AddComponent<UICardPresenter>();
    }
    // gtest calls TearDown() before it destroys the fixture's members, so the cards and the wallet
    // still exist while this object goes.
    void TearDown() override { Engine::Object::Destroy(global->gameObject()); }
};

TEST_F(ResearchNoticeTest, ACoinResearchNeedsAFreeSlotThenTheCoins) {
    global->SetUseUpgradeAbleSlotCount(2);
    auto* notice = Make("Notice")->AddComponent<UINotifyCoinUpgradePresenter>();
    notice->CardSetting = &cards[2];
    // Asked from the game's own formula instead of written as a number, so the test survives a
    // change of prices.
    const int price = CardSetting::RequireCoin(cards[2]);
    // With a price of 0, "one short" would be -1 coins and the refusal below would prove nothing.
    ASSERT_GT(price, 0);

    // Two researches running in two slots: full, nothing taken.
    cards[0].SetIsUpgrading(true);
    cards[1].SetIsUpgrading(true);
    // The coins suffice exactly, so only the full slots can cause the refusal.
    wallet.coins = price;
    notice->ClickYes();
    EXPECT_EQ(wallet.notices, (std::vector<std::string>{"SlotIsFull"}));
    EXPECT_EQ(wallet.coins, price);
    EXPECT_FALSE(cards[2].IsUpgrading());

    // A slot frees up, but the coins fall one short.
    cards[1].SetIsUpgrading(false);
    wallet.coins = price - 1;
    notice->ClickYes();
    // The earlier "SlotIsFull" is still in the list, so only the newest notice is compared.
    EXPECT_EQ(wallet.notices.back(), "NotEnoughCoin");
    EXPECT_FALSE(cards[2].IsUpgrading());

    wallet.coins = price;
    int started = 0;
    // The listener refers to a local variable, so it is removed again before the test ends.
    const auto id = CardUpgradeEvents::UpgradingEvent().AddListener([&](CardSetting*) { ++started; });
    notice->ClickYes();
    CardUpgradeEvents::UpgradingEvent().RemoveListener(id);
    // The wallet held exactly the price, so 0 shows that it was taken once and in full.
    EXPECT_EQ(wallet.coins, 0);
    EXPECT_EQ(cards[2].WhoCallToUpgrade(), CardSetting::CallToUpgrade::Coin);
    EXPECT_TRUE(cards[2].IsUpgrading());
    EXPECT_EQ(started, 1);
}

TEST_F(ResearchNoticeTest, AGemResearchIgnoresTheSlotsAndNeedsTheGems) {
    // One slot, already in use by the first card: a coin research would be refused here.
    global->SetUseUpgradeAbleSlotCount(1);
    cards[0].SetIsUpgrading(true);
    auto* notice = Make("Notice")->AddComponent<UINotifyGemUpgradePresenter>();
    notice->CardSetting = &cards[2];
    const int price = CardSetting::RequireGem(cards[2]);
    wallet.gems = price - 1;
    notice->ClickYes();
    // The only notice is about gems; no "SlotIsFull" comes before it.
    EXPECT_EQ(wallet.notices, (std::vector<std::string>{"NotEnoughGem"}));
    EXPECT_EQ(wallet.gems, price - 1);

    wallet.gems = price;
    int finished = 0;
    // Paying with gems raises the completion event within the click, with no frame in between,
    // whereas the coin research above raises the event for a started one.
    const auto id = CardUpgradeEvents::UpgradeComplateEvent().AddListener([&](CardSetting*) { ++finished; });
    notice->ClickYes();
    CardUpgradeEvents::UpgradeComplateEvent().RemoveListener(id);
    EXPECT_EQ(wallet.gems, 0);
    EXPECT_EQ(cards[2].WhoCallToUpgrade(), CardSetting::CallToUpgrade::Gem);
    EXPECT_EQ(finished, 1);
}

TEST_F(ResearchNoticeTest, ThePriceTagShowsWhatALockedCardCostsAndHidesOnceOwned) {
    // The prices show the format: 12500 coins are grouped as "12,500", and 5 gems are padded to
    // two digits as "05".
    struct Case {
        const char* name;
        CardSetting::PurchaseType type;
        bool owned;
        bool shown;
        const char* price;
    };
    const Case cases[] = {
        {"coins", CardSetting::PurchaseType::Coin, false, true, "12,500"},
        {"gems", CardSetting::PurchaseType::Gem, false, true, "05"},
        {"owned", CardSetting::PurchaseType::Coin, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* tag = Make("Tag");
        auto* price = tag->AddComponent<Engine::UI::Text>();
        auto* level = Make("Level", tag->transform())->AddComponent<Engine::UI::Text>();
        auto* view = Make("Mini")->AddComponent<UIPurchaseMiniView>();
        view->View = tag;
        // Despite its name, this text shows the price in coins as well as in gems.
        view->Gem = price;
        view->Level = level;
        CardSetting& card = cards[0];
        // All three passes use the same card, so each sets every value it depends on. Both prices
        // are filled in, which leaves it to the purchase type to pick one.
        card.SetCardPurchaseType(c.type);
        card.SetCoinPrice(12500);
        card.SetGemPrice(5);
        card.unlockLevel = 6;
        card.SetUseAble(c.owned);
        view->UpdateViewReceiver(&card);
        EXPECT_EQ(tag->activeSelf(), c.shown);
        // An owned card hides the whole tag, so its texts are not checked.
        if (c.shown) {
            EXPECT_EQ(price->text(), c.price);
            // The unlock level is stored counting from zero and shown counting from one: 6 appears
            // as "7".
            EXPECT_EQ(level->text(), "7");
        }
    }
}

TEST_F(ResearchNoticeTest, TheQuitNoticeQuitsTheGame) {
    Engine::GameObject* notice = Make("Quit");
    auto* view = notice->AddComponent<UINotifyLoginPopupView>();
    notice->AddComponent<UINotifyLoginPopupPresenter>();
    Engine::LogCapture log;
    view->ClickQuit();
    EXPECT_TRUE(log.Contains("종료"));
    // Quitting only sets a request that can be read back, so the test process goes on.
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

}  // namespace
