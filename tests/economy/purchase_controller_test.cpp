// Granting store purchases: matching the product list, granting once per transaction, counting,
// the energy refill, and the desktop store's outcomes reaching the same path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/item.h"
#include "economy/purchase_controller.h"
#include "economy_fakes.h"
#include "platform/log/log.h"
#include "platform/purchase/desktop_store.h"
#include "platform/purchase/purchase_button.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::MakeItem;
using GainType = UIShopSlotModel::GainType;
using SlotType = UIShopSlotModel::Type;
namespace Purchasing = Engine::Purchasing;

constexpr const char* kCoinId = "com.veldmark_studio.brannock.ashfall.coin.00";
constexpr const char* kGemId = "com.veldmark_studio.brannock.ashfall.gem.00";
constexpr const char* kEnergyId = "com.veldmark_studio.brannock.ashfall.energy.00";

// Builds the product as a store would confirm it. The transaction is what tells a repeated
// confirmation from a new purchase of the same product, so tests choose it with care.
Purchasing::Product Bought(const std::string& id, const std::string& transaction) {
    Purchasing::Product product;
    product.definition.id = id;
    product.transactionID = transaction;
    product.availableToPurchase = true;
    return product;
}

// Tests fill items, call MakeController(), hand products straight to the controller and then read
// the fakes: wallet for what was granted, counter for which purchases were counted.
class PurchaseControllerTest : public Brannock::Testing::WorldTest {
protected:
    Brannock::Testing::StoreAndClock env;
    Brannock::Testing::FakeWallet wallet;
    Brannock::Testing::FakeCounter counter;
    // Owns the items the controller points at. Changing this vector after MakeController() could
    // leave the controller with dangling pointers.
    std::vector<Item> items;
    PurchaseController* controller = nullptr;

    // The current store is shared beyond one test, so it is cleared to keep a store installed here
    // out of the next test.
    void TearDown() override { Purchasing::SetCurrentStore(nullptr); }
    // Call it after items is filled: it passes on the addresses of the items present at that
    // moment. With items empty, the controller starts with nothing to match.
    void MakeController() {
        controller = Make("Purchase")->AddComponent<PurchaseController>();
        for (const Item& item : items) controller->Items.push_back(&item);
    }
};

TEST_F(PurchaseControllerTest, EachGainTypeIsGrantedAndCounted) {
    items = {MakeItem(GainType::Goin, 2000, {kCoinId}), MakeItem(GainType::Gem, 80, {kGemId}, SlotType::Consume, 0, "/Purchases/Gems/Gem_0"),
             MakeItem(GainType::XP, 700, {"xp.00"}, SlotType::Consume, 0, "/Purchases/XPs/XP_0")};
    MakeController();
    Engine::LogCapture log;
    // Three different transactions, so none of them can be taken for a repeat of another.
    controller->PurchaseComplete(Bought(kCoinId, "t1"));
    controller->PurchaseComplete(Bought(kGemId, "t2"));
    controller->PurchaseComplete(Bought("xp.00", "t3"));
    EXPECT_EQ(wallet.coins, 2000);
    EXPECT_EQ(wallet.gems, 80);
    EXPECT_EQ(wallet.exp, 700);
    // The paths appear in the order of the purchases, one for each grant. The first item names no
    // path, so its entry shows the default that MakeItem gives.
    EXPECT_EQ(counter.counted, (std::vector<std::string>{"/Purchases/Coins/Coin_0", "/Purchases/Gems/Gem_0", "/Purchases/XPs/XP_0"}));
    EXPECT_TRUE(log.Contains("====> 구매성공 ID = t1"));
    EXPECT_TRUE(log.Contains("====> [1] ID = " + std::string(kCoinId)));
    EXPECT_TRUE(log.Contains("====> 구매 가능? = True"));
    // The index is the item's position in Items, so the coin item, added first, is reported as 0.
    EXPECT_TRUE(log.Contains("ID 찾음 Index = [0]"));
    EXPECT_TRUE(log.Contains("==============> 코인 : 2000 획득 "));
    EXPECT_TRUE(log.Contains("==============> 보석 : 80 획득 "));
    EXPECT_TRUE(log.Contains("==============> XP : 700 획득 "));
}

TEST_F(PurchaseControllerTest, AConfirmationArrivingTwiceGrantsOnce) {
    items = {MakeItem(GainType::Goin, 2000, {kCoinId})};
    MakeController();
    controller->PurchaseComplete(Bought(kCoinId, "t1"));
    // The same transaction again: the wallet stays at 2000 and the counter at one entry.
    controller->PurchaseComplete(Bought(kCoinId, "t1"));
    EXPECT_EQ(wallet.coins, 2000);
    EXPECT_EQ(counter.counted.size(), 1u);
    // Only the transaction differs, so the repeat check must look at that and not at the product:
    // 2000 + 2000 = 4000.
    controller->PurchaseComplete(Bought(kCoinId, "t2"));
    EXPECT_EQ(wallet.coins, 4000) << "a new transaction of the same product is a new purchase";
}

// Matching ends at the first item with the identifier. The coin item comes first, so 100 coins are
// granted, the 50 gems are not, and one purchase is counted.
TEST_F(PurchaseControllerTest, OnlyTheFirstItemSharingAnIdentifierIsGranted) {
    items = {MakeItem(GainType::Goin, 100, {kCoinId}), MakeItem(GainType::Gem, 50, {kCoinId})};
    MakeController();
    controller->PurchaseComplete(Bought(kCoinId, "t1"));
    EXPECT_EQ(wallet.coins, 100);
    EXPECT_EQ(wallet.gems, 0);
    EXPECT_EQ(counter.counted.size(), 1u);
}

TEST_F(PurchaseControllerTest, ProductsThatMatchNothingGrantableGrantNothing) {
    // Each case holds its own Item, and the array outlives the loop, so the address given to the
    // controller stays valid.
    struct Case {
        const char* name;
        Item item;
        const char* bought;
    };
    const Case cases[] = {
        {"an item without purchase ids is never matched", MakeItem(GainType::Goin, 100, {}), ""},
        {"an unknown product", MakeItem(GainType::Goin, 100, {kCoinId}), "com.veldmark_studio.brannock.ashfall.coin.99"},
        {"an advertising item is never granted by the store", MakeItem(GainType::Goin, 100, {kCoinId}, SlotType::ConsumeAds), kCoinId},
        {"an unknown gain type", MakeItem(static_cast<GainType>(9), 100, {kCoinId}), kCoinId},
    };
    // Made while items is empty; every case then puts its own single item in place.
    MakeController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->Items = {&c.item};
        // The case name makes each transaction unique, so a missing grant cannot be the work of
        // the repeat check.
        controller->PurchaseComplete(Bought(c.bought, std::string("t-") + c.name));
        // Neither the wallet nor the counter is reset between cases, so a wrong coin grant in one
        // case would also show in those after it.
        EXPECT_EQ(wallet.coins, 0);
        EXPECT_TRUE(counter.counted.empty());
    }
}

TEST_F(PurchaseControllerTest, AFullRefillAt95Of100EndsAt100) {
    EnergyModel::Data data;
    data.CurrentEnergy = 95;
    // Five purchases give a maximum of 100, while one gives 60 in the BuyEnergy test; both fit a
    // base of 50 plus 10 for each purchase.
    data.CurrentPurchasedCount = 5;
    data.IsMax = true;
    // Stamped with the current time, so that no stretch of time lies between the saved record and
    // Load() that could count towards energy.
    data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
    // The record has to be in the store before Load() reads it, and the test stops here if saving
    // fails.
    ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    auto* energy = Make("Energy")->AddComponent<EnergyModel>();
    energy->Load();
    // The item's amount is 0: how much a full refill adds follows from the energy model, not from
    // the item.
    items = {MakeItem(GainType::RechargeAllEnergy, 0, {kEnergyId}, SlotType::Consume, 0, "/Purchases/Energy/FullRecharge")};
    MakeController();
    Engine::LogCapture log;
    controller->PurchaseComplete(Bought(kEnergyId, "t1"));
    // From 95 only 5 are missing, so the result is the maximum of 100 and not a sum above it.
    EXPECT_EQ(energy->GetData().CurrentEnergy, 100);
    EXPECT_TRUE(log.Contains("==============> 에너지 채움"));
    EXPECT_EQ(counter.counted, (std::vector<std::string>{"/Purchases/Energy/FullRecharge"}));
}

TEST_F(PurchaseControllerTest, BuyEnergyAddsTheBaseMaximumClampedAndBuySometingGrantsCoinsOrGems) {
    EnergyModel::Data data;
    data.CurrentEnergy = 30;
    data.CurrentPurchasedCount = 1;  // maximum 60
    data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
    ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
    Engine::GameObject* lobby = Make("Energy");
    auto* energy = lobby->AddComponent<EnergyModel>();
    energy->Load();
    lobby->AddComponent<EnergyPresenter>();
    MakeController();
    // No slot is needed here, because the amount added is the base maximum and not something read
    // from a slot.
    controller->BuyEnergy(nullptr);
    EXPECT_EQ(energy->GetData().CurrentEnergy, 60) << "30 + 50 is clamped to the maximum of 60";

    // These three have no purchase identifiers, so PurchaseComplete() could not match them; they
    // are handed over directly through a slot.
    const Item coins = MakeItem(GainType::Goin, 300, {}, SlotType::ConsumeAds);
    const Item gems = MakeItem(GainType::Gem, 20, {}, SlotType::ConsumeAds);
    const Item xp = MakeItem(GainType::XP, 20, {}, SlotType::ConsumeAds);
    Engine::LogCapture log;
    for (const Item* item : {&coins, &gems, &xp}) {
        UIShopSlotModel::Data slot;
        // The slot only points at the item, which lives until the end of the test.
        slot.Item = item;
        controller->BuySometing(&slot);
    }
    EXPECT_EQ(wallet.coins, 300);
    EXPECT_EQ(wallet.gems, 20);
    EXPECT_EQ(wallet.exp, 0) << "only coins and gems are granted without payment";
    EXPECT_TRUE(log.Contains("===> PurchaseController.BuySometing"));
    EXPECT_TRUE(counter.counted.empty()) << "free grants are not purchases";
}

TEST_F(PurchaseControllerTest, ASecondControllerDestroysItself) {
    MakeController();
    // Kept aside because the next MakeController() overwrites the controller member with the
    // second one.
    PurchaseController* first = controller;
    MakeController();
    // Lets a frame pass, so the second component's start-up and removal can take effect before
    // Instance is checked.
    Frames(1);
    EXPECT_EQ(PurchaseController::Instance, first);
}

// The desktop store reports through the same calls a phone store makes.
class DesktopPurchaseTest : public PurchaseControllerTest, public Purchasing::IPurchaseRequester {
protected:
    // Order matters: sprites and canvas are there before the store has to show a confirmation, and
    // items is filled before the controller takes their addresses. The product is described last,
    // because the store exists only after the first frame.
    void SetUp() override {
        Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
        Engine::UI::CreateCanvas("Canvas");
        items = {MakeItem(GainType::Goin, 2000, {kCoinId})};
        MakeController();
        Frames(1);  // Start: the store is installed and told the products
        // The cast gives null for a missing store as well as for one of another type, so the check
        // below covers both.
        store = dynamic_cast<Purchasing::DesktopStore*>(Purchasing::CurrentStore());
        ASSERT_NE(store, nullptr);
        store->DescribeProduct({kCoinId, "2,000 coins", "$0.99"});
    }
    // Notes the outcome and passes the product on to the controller, so a test can check both what
    // the store reported and what the wallet received.
    void OnPurchaseComplete(const Purchasing::Product& product) override {
        outcomes.push_back("complete");
        controller->PurchaseComplete(product);
    }
    // Failures are noted by the name of their reason and passed on too, so the controller's log
    // can be checked.
    void OnPurchaseFailed(const Purchasing::Product& product, Purchasing::FailureReason reason) override {
        outcomes.emplace_back(Purchasing::FailureReasonName(reason));
        controller->PurchaseFail(product, reason);
    }

    // Borrowed from the current store in SetUp(); the fixture does not delete it.
    Purchasing::DesktopStore* store = nullptr;
    std::vector<std::string> outcomes;
};

TEST_F(DesktopPurchaseTest, TheConfirmationNamesTheProductAndItsPrice) {
    store->InitiatePurchase(kCoinId, this);
    Engine::GameObject* shown = store->confirmation();
    ASSERT_NE(shown, nullptr);
    const auto* title = shown->transform()->Find(Purchasing::kDeskProductTitleName)->gameObject()->GetComponent<Engine::UI::Text>();
    const auto* price = shown->transform()->Find(Purchasing::kDeskProductPriceName)->gameObject()->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(title->text(), "2,000 coins");
    EXPECT_EQ(price->text(), "$0.99");
    // Its "Buy" button completes the purchase like a phone store's callback.
    shown->transform()->Find(Purchasing::kDeskBuyButtonName)->gameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    // No frame is run after the click, so the button must report and grant within the call itself.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(wallet.coins, 2000);
}

TEST_F(DesktopPurchaseTest, EveryOutcomeReachesTheRequester) {
    struct Case {
        Purchasing::DeskOutcome answer;
        const char* heard;
        int coins;
    };
    const Case cases[] = {
        {Purchasing::DeskOutcome::Success, "complete", 2000},
        {Purchasing::DeskOutcome::Cancel, "UserCancelled", 0},
        {Purchasing::DeskOutcome::Failure, "PaymentDeclined", 0},
        {Purchasing::DeskOutcome::AlreadyOwned, "AlreadyOwned", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        outcomes.clear();
        // The Success case leaves 2000 coins behind, so without this reset the cases that expect 0
        // would fail.
        wallet.coins = 0;
        Engine::LogCapture log;
        store->InitiatePurchase(kCoinId, this);
        // Answer() returns true when it was accepted. A false here would leave the checks below
        // with nothing to judge.
        ASSERT_TRUE(store->Answer(c.answer));
        // Comparing the whole list also proves that each answer is reported exactly once.
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.heard}));
        EXPECT_EQ(wallet.coins, c.coins);
        // The cases that grant no coins are the failures, and only they must leave the failure
        // line with its reason.
        if (c.coins == 0) {
            EXPECT_TRUE(log.ContainsFragment(std::string("====> 구매실패 ID = ") + "  이유 = " + c.heard));
        }
    }
}

TEST_F(DesktopPurchaseTest, APendingPurchaseIsGrantedWhenApprovedAndBlocksASecondOne) {
    store->InitiatePurchase(kCoinId, this);
    ASSERT_TRUE(store->Answer(Purchasing::DeskOutcome::Pending));
    // Pending is not an outcome: the requester hears nothing and the store keeps the purchase.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(store->PendingCount(), 1u);
    // The second request for the same product is refused within the call, without waiting for an
    // answer.
    store->InitiatePurchase(kCoinId, this);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"PurchasePending"}));
    // Only the first purchase is waiting, so approval gives one "complete", 2000 coins and one
    // counted purchase.
    store->ApprovePending();
    EXPECT_EQ(outcomes.back(), "complete");
    EXPECT_EQ(wallet.coins, 2000);
    EXPECT_EQ(counter.counted.size(), 1u);
}

TEST_F(DesktopPurchaseTest, AnUnknownProductFailsAtOnce) {
    store->InitiatePurchase("com.veldmark_studio.brannock.ashfall.nothing", this);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ProductUnknown"}));
    // The failure comes before anything is shown, so the player never sees a confirmation for a
    // product the store does not know.
    EXPECT_EQ(store->confirmation(), nullptr);
}

TEST_F(PurchaseControllerTest, ABuyButtonWithoutAStoreFailsAtOnce) {
    // This test makes no controller, so nothing installs a store afterwards and the button finds
    // none.
    Purchasing::SetCurrentStore(nullptr);
    auto* button = Make("Buy")->AddComponent<Purchasing::PurchaseButton>();
    button->productId = kCoinId;
    std::string heard;
    button->onPurchaseFailed = [&](Purchasing::PurchaseButton&, const Purchasing::Product& p, Purchasing::FailureReason r) {
        heard = p.definition.id + " " + std::string(Purchasing::FailureReasonName(r));
    };
    button->Buy();
    // The product passed to the failure callback still carries the button's identifier, although
    // no store has described it.
    EXPECT_EQ(heard, std::string(kCoinId) + " StoreUnavailable");
}

}  // namespace
