// The shop popups: the energy upgrade and refills, the product slots, the advertising notice,
// and only one pack shop open at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/item.h"
#include "economy/purchase_controller.h"
#include "economy/ui_notify_purchase_popup.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/ui_shop_popups.h"
#include "economy/ui_shop_slot.h"
#include "economy_fakes.h"
#include "platform/purchase/purchase.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui_fixture.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "support/store_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;
using Brannock::Testing::MakeItem;
using GainType = UIShopSlotModel::GainType;
using SlotType = UIShopSlotModel::Type;

// Finds the first object of that name, depth first, and gives its Text, or null if the name or the
// component is missing. Callers use the result at once, so the name has to exist under the root.
Engine::UI::Text* TextAt(Engine::GameObject* root, const char* name) {
    Engine::Transform* found = nullptr;
    root->transform()->ForEachDepthFirst([&](Engine::Transform& t) {
        // The walk goes on after a match, so the null test is what keeps the first one. With
        // several slots under the root, that is the first slot's part.
        if (found == nullptr && t.gameObject()->name() == name) found = &t;
    });
    return found != nullptr ? found->gameObject()->GetComponent<Engine::UI::Text>() : nullptr;
}

// Same search as TextAt, but gives the object itself. Tests use it to ask whether a part is
// hidden, so the walk has to reach inactive objects as well.
Engine::GameObject* ObjectAt(Engine::GameObject* root, const char* name) {
    Engine::GameObject* found = nullptr;
    root->transform()->ForEachDepthFirst([&](Engine::Transform& t) {
        if (found == nullptr && t.gameObject()->name() == name) found = t.gameObject();
    });
    return found;
}

// Builds popups straight onto the test canvas and drives their presenters by direct calls or
// button clicks. The fake wallet holds balances and the notices shown, while energy goes through
// the stored record, so a test can check both what was paid and what was saved.
class ShopTest : public Brannock::Testing::UiTest {
protected:
    Brannock::Testing::StoreAndClock env;
    Brannock::Testing::FakeWallet wallet;
    EnergyModel* energy = nullptr;

    // Clears the global store first, while the base fixture's world still exists.
    void TearDown() override {
        Engine::Purchasing::SetCurrentStore(nullptr);
        UiTest::TearDown();
    }
    // The lobby's energy with `upgrades` capacity upgrades bought and `current` energy.
    void Energy(int upgrades, int current) {
        EnergyModel::Data data;
        data.CurrentPurchasedCount = upgrades;
        // The flag is stored apart from the count, so it has to agree with it: four upgrades give
        // false, five give true.
        data.IsMax = upgrades >= 5;
        data.CurrentEnergy = current;
        data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
        // A failed ASSERT leaves only this helper, and `energy` would then not be set for the
        // calling test.
        ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
        energy = Make("Energy")->AddComponent<EnergyModel>();
        // Called by hand because no frame has run, and the tests use the model's data straight
        // away.
        energy->Load();
    }
    // Gives the presenter and, if asked, the popup's root, which a test needs to look up parts or
    // destroy the popup.
    UIShopChargesAllEnergyPopupPresenter* OpenEnergyShop(Engine::GameObject** root = nullptr) {
        Engine::GameObject* popup = BuildEnergyShopPopup(canvas->transform(), "refill");
        if (root != nullptr) *root = popup;
        return popup->GetComponent<UIShopChargesAllEnergyPopupPresenter>();
    }
};

// Each row shows the step to the next maximum: with 3 upgrades, 50 + 3 * 10 = 80, so "80 -> 90".
// With all five bought, the button is hidden and the second panel replaces the first.
TEST_F(ShopTest, TheEnergyPopupShowsTheNextUpgradeOrMax) {
    struct Case {
        int upgrades;
        const char* description;
        const char* gemPrice;
        bool buttonShown;
        int panel;
    };
    const Case cases[] = {
        {0, "50 -> 60", "100", true, 0},      {1, "60 -> 70", "500", true, 0},   {3, "80 -> 90", "10,000", true, 0},
        {4, "90 -> 100", "15,000", true, 0}, {5, "MAX", "MAX", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Removes the previous case's record, so only what Energy saves can be loaded.
        env.store.DeleteAll();
        Energy(c.upgrades, 10);
        Engine::GameObject* root = nullptr;
        UIShopChargesAllEnergyPopupPresenter* presenter = OpenEnergyShop(&root);
        // Set by hand, so the popup shows this case's model; UpdateInfo then has to fill the texts
        // again.
        presenter->Model = energy;
        presenter->UpdateInfo();
        EXPECT_EQ(TextAt(root, kEnergyShopDescription)->text(), c.description);
        EXPECT_EQ(TextAt(root, kEnergyShopGemPrice)->text(), c.gemPrice);
        // The refill costs the same in gems and in money at every upgrade level.
        EXPECT_EQ(TextAt(root, kEnergyShopRechargeGemPrice)->text(), "1,200");
        EXPECT_EQ(TextAt(root, kEnergyShopPrice)->text(), "$1.43");
        EXPECT_EQ(ObjectAt(root, kEnergyShopUpgradeButton)->activeSelf(), c.buttonShown);
        EXPECT_EQ(ObjectAt(root, "Upgrade Panel")->activeSelf(), c.panel == 0);
        EXPECT_EQ(ObjectAt(root, "Max Panel")->activeSelf(), c.panel == 1);
        Engine::Object::Destroy(root);
        Engine::Object::Destroy(energy->gameObject());
        // Lets the destroyed popup and model go before the next case makes new ones.
        Frames(1);
    }
}

TEST_F(ShopTest, UpgradesCostGemsUntilAllFiveAreBoughtThenNothingHappens) {
    Energy(0, 50);
    UIShopChargesAllEnergyPopupPresenter* presenter = OpenEnergyShop();
    // Here the popup has found the model by itself, without the test setting it.
    ASSERT_EQ(presenter->Model, energy);

    // One gem short of the first price: a notice appears, and neither the upgrade count nor the
    // gems change.
    wallet.gems = 99;
    presenter->Buy();
    EXPECT_EQ(wallet.notices, (std::vector<std::string>{"NotEnoughGem"}));
    EXPECT_EQ(energy->GetData().CurrentPurchasedCount, 0);
    EXPECT_EQ(wallet.gems, 99);

    // The five prices add up to 28,600, so exactly 7 gems are left after the fifth upgrade.
    wallet.gems = 100 + 500 + 3000 + 10000 + 15000 + 7;
    // The sixth call would also be short of gems, yet the notice count below stays at 1, so being
    // at the maximum ends the call without a notice.
    for (int i = 0; i < 6; ++i) presenter->Buy();
    EXPECT_EQ(wallet.gems, 7) << "the sixth upgrade is refused silently";
    EXPECT_TRUE(energy->GetData().IsMax);
    EXPECT_EQ(energy->GetCurrentMaxEnergy(), 100);
    EXPECT_EQ(energy->GetData().CurrentEnergy, 50) << "an upgrade adds no energy";
    EXPECT_EQ(wallet.notices.size(), 1u);
    // Reads the saved text back, to show that the upgrades reached the store and not only the
    // model in memory.
    EnergyModel::Data stored;
    ASSERT_TRUE(Engine::Json::FromText(*env.store.GetString("Energy"), stored).ok);
    EXPECT_EQ(stored.CurrentPurchasedCount, 5);
    EXPECT_TRUE(stored.IsMax);
}

// With no upgrades the bar is full at 50. The refill costs 1,200 gems: 1,199 is just too few, and
// 5,000 leaves 3,800. A full bar keeps its gems.
TEST_F(ShopTest, TheGemRefillChecksTheBalanceThenAFullBar) {
    struct Case {
        const char* name;
        int energyNow;
        int gems;
        const char* notice;
        int gemsAfter;
        int energyAfter;
    };
    const Case cases[] = {
        {"short of gems", 20, 1199, "NotEnoughGem", 1199, 20},
        {"already full: no gems taken", 50, 5000, "EnergyIsFull", 5000, 50},
        {"refilled once", 20, 5000, "", 3800, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.store.DeleteAll();
        // The wallet belongs to the fixture and lives through all cases, so old notices have to be
        // cleared.
        wallet.notices.clear();
        wallet.gems = c.gems;
        Energy(0, c.energyNow);
        Engine::GameObject* root = nullptr;
        UIShopChargesAllEnergyPopupPresenter* presenter = OpenEnergyShop(&root);
        presenter->Model = energy;
        presenter->Recharge();
        // An empty notice in the table stands for no notice at all.
        EXPECT_EQ(wallet.notices, std::string(c.notice).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
        EXPECT_EQ(wallet.gems, c.gemsAfter);
        EXPECT_EQ(energy->GetData().CurrentEnergy, c.energyAfter);
        Engine::Object::Destroy(root);
        Engine::Object::Destroy(energy->gameObject());
        Frames(1);
    }
}

// Covers the texts and the parts a slot shows or hides. Gains are grouped by thousands and have at
// least two digits, so 2000 reads "2,000" and 5 reads "05".
TEST_F(ShopTest, SlotsShowTheirProductAndPrices) {
    struct Case {
        const char* name;
        Item item;
        float oldPrice;
        const char* description;
        const char* gain;
        bool oldShown;
        bool badge;
    };
    const Case cases[] = {
        {"a pack with an old price", MakeItem(GainType::Goin, 2000, {"coin.00"}), 2.99f, "Pile of coins", "2,000", true, false},
        {"no old price", MakeItem(GainType::Gem, 80, {"gem.00"}), 0.0f, "Pile of coins", "80", false, false},
        {"an advertising coin slot", MakeItem(GainType::Goin, 300, {}, SlotType::ConsumeAds), 0.0f, "Get 300 coins.", "300", false, true},
        {"an advertising gem slot", MakeItem(GainType::Gem, 5, {}, SlotType::ConsumeAds), 0.0f, "Get 5 gems.", "05", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same description goes into every case, so the advertising slots prove that they
        // replace it with a text made from their gain.
        UIShopSlotModel::Data data;
        data.Description = "Pile of coins";
        data.OldPrice = c.oldPrice;
        data.Price = 1.43f;
        // Points into the table of cases, which outlives the slot built from it.
        data.Item = &c.item;
        Engine::GameObject* slot = BuildShopSlot(root(), data, 0, 172, nullptr);
        EXPECT_EQ(TextAt(slot, kShopSlotDescription)->text(), c.description);
        EXPECT_EQ(TextAt(slot, kShopSlotGainValue)->text(), c.gain);
        EXPECT_EQ(TextAt(slot, kShopSlotPrice)->text(), "$1.43");
        // The old price is shown or hidden through its parent, so the state is read there and not
        // on the text.
        EXPECT_EQ(ObjectAt(slot, kShopSlotOldPrice)->transform()->parent()->gameObject()->activeSelf(), c.oldShown);
        if (c.oldShown) {
            EXPECT_EQ(TextAt(slot, kShopSlotOldPrice)->text(), "$2.99");
        }
        EXPECT_EQ(ObjectAt(slot, kShopSlotAdsBadge)->activeSelf(), c.badge);
        Engine::Object::Destroy(slot);
        Frames(1);
    }
}

// All three group settings matter: the alpha only makes the button look disabled, while the other
// two stop it from reacting and from catching the pointer. Enabling must bring all of them back.
TEST_F(ShopTest, ADisabledBuyButtonIsFaintAndIgnoresInput) {
    const Item item = MakeItem(GainType::Goin, 2000, {"coin.00"});
    UIShopSlotModel::Data data;
    data.Item = &item;
    auto* presenter = BuildShopSlot(root(), data, 0, 172, nullptr)->GetComponent<UIShopSlotPresenter>();
    Engine::UI::CanvasGroup* group = presenter->BtnCanvasGroup.get();
    ASSERT_NE(group, nullptr);
    presenter->SetButton(false);
    EXPECT_FLOAT_EQ(group->alpha(), 0.1f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    presenter->SetButton(true);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(ShopTest, AnAdvertisingSlotGrantsOnceThroughItsNotice) {
    // The controller registers itself as soon as it is added, and it has to exist before the
    // notice grants anything.
    auto* controller = Make("Purchase")->AddComponent<PurchaseController>();
    ASSERT_EQ(PurchaseController::Instance, controller);
    const Item item = MakeItem(GainType::Goin, 300, {}, SlotType::ConsumeAds);
    UIShopSlotModel::Data data;
    data.Item = &item;
    data.Price = 0.0f;
    // The shop has a single slot, so the first buy button found is the advertising one.
    Engine::GameObject* shop = BuildShopPackPopup(root(), ShopKind::Coins, {data});
    Frames(1);
    ObjectAt(shop, kShopSlotBuyButton)->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    Engine::UI::Popup* notice = ObjectAt(shop, kShopSlotBuyButton)->GetComponent<Engine::UI::PopupOpener>()->lastPopup();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(TextAt(notice->gameObject(), "Gain Value")->text(), "300");
    Engine::GameObject* yes = ObjectAt(notice->gameObject(), kNotifyPurchaseYesButton);
    yes->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    // No frame runs between the clicks, so the notice and its button still exist for the second
    // one. Without a guard the wallet would hold 600.
    yes->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    EXPECT_EQ(wallet.coins, 300) << "a second tap on the fading notice grants nothing";
}

TEST_F(ShopTest, OpeningOnePackShopClosesTheOthers) {
    // Empty content is enough, since this test looks only at which shop is open.
    RegisterShopTemplates(world, {});
    auto* opener = Make("Opener")->AddComponent<Engine::UI::PopupOpener>();
    opener->SetCanvas(canvas);
    opener->SetTemplateName(kCoinShopPopupTemplate);
    Engine::UI::Popup* coins = opener->OpenPopup();
    // Lets the coin shop finish opening, so that the gem shop closes one that is fully open.
    Frames(30);
    ASSERT_TRUE(coins->isOpen());
    opener->SetTemplateName(kGemShopPopupTemplate);
    Engine::UI::Popup* gems = opener->OpenPopup();
    // Checked without stepping a frame: the other shop closes within the call that opens the new
    // one.
    EXPECT_FALSE(coins->isOpen());
    EXPECT_TRUE(gems->isOpen());
    opener->SetTemplateName(kXpShopPopupTemplate);
    // Set before opening, because the popup takes the remaining XP when it is opened.
    wallet.remainExp = 12345;
    Engine::UI::Popup* xp = opener->OpenPopup();
    EXPECT_FALSE(gems->isOpen());
    EXPECT_EQ(TextAt(xp->gameObject(), kShopRemainXp)->text(), "12,345");
}

// Uses a live notice as the template and sends it through the linker, then taps Yes twice on the
// popup that was opened.
TEST_F(ShopTest, TheEnergyNoticeShowsTheRecordsPriceAndAddsTheBaseMaximumOnce) {
    Energy(1, 20);  // maximum 60
    // Changes the loaded data and not the saved record, so the notice has to take its price from
    // the model.
    energy->GetData().Price = 2.5f;
    energy->gameObject()->AddComponent<EnergyPresenter>();
    Make("Purchase")->AddComponent<PurchaseController>();
    Engine::GameObject* notice = BuildNotifyPurchaseEnergyPopup(root());
    // The notice serves only as a template from here on, so it is hidden; the popup to check is
    // the one the opener returns.
    notice->SetActive(false);
    auto* opener = Make("Opener")->AddComponent<Engine::UI::PopupOpener>();
    opener->SetCanvas(canvas);
    opener->SetTemplate(notice);
    auto* linker = opener->gameObject()->AddComponent<UINotifyPurchaseEnergyPopupLinker>();
    linker->openPopup = opener;
    // The linker is given the template's presenter, yet the price is checked on the opened popup,
    // so it has to carry over.
    linker->FromPresenter = notice->GetComponent<UINotifyPurchaseEnergyPopupPresenter>();
    linker->Send();
    Engine::UI::Popup* shown = opener->lastPopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(TextAt(shown->gameObject(), "Price")->text(), "$2.5");
    Engine::UI::Button* yes = ObjectAt(shown->gameObject(), kNotifyPurchaseYesButton)->GetComponent<Engine::UI::Button>();
    yes->onClick.Invoke();
    EXPECT_EQ(energy->GetData().CurrentEnergy, 60) << "20 + 50, clamped to 60";
    // Brings the bar down from 60 to 30. At the maximum a second grant would be clamped and go
    // unnoticed; from 30 it would show as 60.
    energy->UpdateEnergy(-30);
    yes->onClick.Invoke();
    EXPECT_EQ(energy->GetData().CurrentEnergy, 30) << "one grant per notice";
}

}  // namespace
