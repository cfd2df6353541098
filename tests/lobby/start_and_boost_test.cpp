// The start button, the no-energy notice and the boost.
#include <gtest/gtest.h>

#include "lobby/lobby_names.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/ui_notify_popup.h"
#include "lobby/ui_boost.h"
#include "lobby/ui_notify_no_energy.h"
#include "lobby_fixture.h"
#include "platform/clock/date_time.h"
#include "platform/log/log.h"
#include "platform/store/record_json.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "progression/next_value_calculator.h"

namespace VeldmarkStudio::Brannock::Testing {
namespace {

constexpr const char* kNotice = "No Energy Notice";

class StartButtonTest : public LobbyTest {
protected:
    Engine::LogCapture log;

    void BuildWithNotice(const std::vector<int>& reached = {}) {
        world.RegisterTemplate({kNotice, [](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::UI::CreateUiObject(kNotice, parent);
            auto* view = root->AddComponent<UINotifyNoEnergyView>();
            view->Description = Engine::UI::CreateText(root->transform(), "Description", {}, "");
            root->AddComponent<UINotifyNoEnergyPresenter>();
            return root;
        }});
        Build(reached);
        auto* opener = start->gameObject()->AddComponent<Engine::UI::PopupOpener>();
        opener->SetTemplateName(kNotice);
        start->PopupOpener = opener;
        start->sceneTransition->SetSceneName("Stage");
        world.RegisterScene("Stage", [] {});
    }
    [[nodiscard]] Engine::UI::Popup* Notice() const { return start->PopupOpener->lastPopup(); }
};

TEST_F(StartButtonTest, UsableOnlyWhenMapGunAmmoAndCharacterAllAre) {
    BuildWithNotice();
    const struct {
        bool character, gun, ammo;
        Engine::Ref<Engine::GameObject> UICanStartGuiderView::*hint;
    } cases[] = {{true, true, true, nullptr},
                 {true, false, true, &UICanStartGuiderView::Gun},
                 {false, true, true, &UICanStartGuiderView::Character},
                 {true, true, false, &UICanStartGuiderView::Ammo},
                 {false, false, false, &UICanStartGuiderView::Gun}};
    for (const auto& c : cases) {
        OwnLoadout(c.character, c.gun, c.ammo);
        const bool usable = c.character && c.gun && c.ammo;
        EXPECT_EQ(start->IsUsable(), usable);
        EXPECT_FLOAT_EQ(startView->Group()->alpha(), usable ? 1.0f : 0.25f);
        EXPECT_EQ(startView->Group()->blocksRaycasts(), usable);
        if (c.hint != nullptr) {
            EXPECT_TRUE(Shown(guider->*c.hint));
        }
        EXPECT_EQ(Shown(guider->Start), !usable);
    }
}

TEST_F(StartButtonTest, AStartSpendsExactlyTheMapsEnergyOnceAndMovesToItsScene) {
    BuildWithNotice({23});
    OwnLoadout();
    roundView->LeftClick();  // round 4 of 5: 11
    ASSERT_EQ(start->Energy(), 11);
    G::NoEnergyStart = true;  // left over from an earlier start
    start->StartClick();
    start->StartClick();  // a double tap
    EXPECT_EQ(Energy(), 50 - 11);
    EXPECT_EQ(stageStarts, 1);
    EXPECT_FALSE(G::NoEnergyStart);
    EXPECT_FALSE(noEnergyAtStageStart) << "the stage's cards were prepared for a start with energy";
    EXPECT_TRUE(log.Contains("남은 에너지 = 39 사용한 에너지 = 11"));
    EXPECT_FALSE(Engine::UI::SceneTransition::IsTransitioning()) << "the scene changes 0.2 s later";
    Frames(13);
    EXPECT_TRUE(Engine::UI::SceneTransition::IsTransitioning());
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(StartButtonTest, ShortOfEnergyTheNoticeOffersAStartAtReducedHealthWithoutSpending) {
    BuildWithNotice();
    OwnLoadout();
    SetEnergy(9);
    start->StartClick();
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(stageStarts, 0);
    EXPECT_TRUE(Shown(guider->Energy)) << "the energy hint";
    auto* view = Notice()->GetComponent<UINotifyNoEnergyView>();
    EXPECT_EQ(view->Description->text(), "Start at <color=#ff9911ff>10%</color> HP.");
    Frames(60 * 3 + 5);
    EXPECT_FALSE(Shown(guider->Energy)) << "the hint goes after 3 s";

    view->ClickNo();
    EXPECT_TRUE(log.Contains(UINotifyNoEnergyPresenter::kNoLog));
    EXPECT_EQ(stageStarts, 0);
    EXPECT_FALSE(G::NoEnergyStart);

    // The energy clock may have credited a point during the wait.
    SetEnergy(9);
    view->ClickYes();
    EXPECT_TRUE(log.Contains(UINotifyNoEnergyPresenter::kYesLog));
    EXPECT_TRUE(G::NoEnergyStart);
    EXPECT_EQ(stageStarts, 1);
    EXPECT_TRUE(noEnergyAtStageStart);
    EXPECT_EQ(Energy(), 9) << "nothing is spent";
    Frames(13);
    EXPECT_TRUE(Engine::UI::SceneTransition::IsTransitioning());
}

class BoostTest : public LobbyTest {
protected:
    Engine::LogCapture log;
    UIBoostModel* model = nullptr;
    UIBoostPresenter* presenter = nullptr;
    UIBoostView* view = nullptr;
    UIBoostPopupController* popup = nullptr;
    Engine::UI::Button* coinButton = nullptr;
    Engine::UI::Button* adsButton = nullptr;

    void BuildBoost() {
        Build();
        Make("GlobalPopupManager")->AddComponent<GlobalPopupManager>();
        Engine::GameObject* root = Engine::UI::CreateUiObject("Boost", canvas->transform());
        view = root->AddComponent<UIBoostView>();
        Engine::GameObject* button = Engine::UI::CreateUiObject("Boost Button", root->transform());
        view->ButtonCanvasGroup = button->AddComponent<Engine::UI::CanvasGroup>();
        view->RemainTime = Engine::UI::CreateText(root->transform(), "Remain", {}, "");
        model = root->AddComponent<UIBoostModel>();
        presenter = root->AddComponent<UIBoostPresenter>();
        Frames(2);
        // The device clock is never on a whole second when the game looks at it.
        env.clock.AdvanceSeconds(0.25);
        Frames(60);
    }
    void OpenPopup() {
        // Built asleep and woken whole, as a copy of the popup's template is.
        Engine::GameObject* o = Engine::UI::CreateUiObject("Boost Popup", canvas->transform());
        o->SetActive(false);
        o->AddComponent<Engine::UI::Popup>();
        popup = o->AddComponent<UIBoostPopupController>();
        popup->Text = Engine::UI::CreateText(o->transform(), "Text", {}, "");
        popup->Price = Engine::UI::CreateText(o->transform(), "Price", {}, "");
        coinButton = Engine::UI::CreateButton(o->transform(), LobbyNames::kBoostCoinButton, {}, "");
        adsButton = Engine::UI::CreateButton(o->transform(), LobbyNames::kBoostAdsButton, {}, "");
        o->SetActive(true);
        Frames(1);
    }
    [[nodiscard]] bool Usable() const { return view->ButtonCanvasGroup->interactable(); }
    void Seconds(double s) {
        env.clock.AdvanceSeconds(s);
        Frames(static_cast<int>(s * 60.0));
    }
};

TEST_F(BoostTest, AFirstLaunchRechargesForItsFirstFiveMinutesAndSavesTheTimer) {
    BuildBoost();
    ASSERT_TRUE(env.store.HasKey("Boost"));
    EXPECT_EQ(model->Timeset.totalSeconds, 300);
    EXPECT_EQ(*env.store.GetString("Boost"), model->jsonString);
    const std::string& saved = model->jsonString;
    EXPECT_EQ(saved.rfind("{\"endDateTime\":", 0), 0u) << saved;
    EXPECT_NE(saved.find("\"startDateTime\":"), std::string::npos);
    EXPECT_NE(saved.find("\"totalSeconds\":300"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"bUpgrading\":"), std::string::npos);
    EXPECT_FALSE(Usable());
    EXPECT_FLOAT_EQ(view->ButtonCanvasGroup->alpha(), 0.1f);
    EXPECT_TRUE(view->RemainTime->gameObject()->activeSelf());
    EXPECT_EQ(view->RemainTime->text(), "04:59");
    Seconds(150);
    EXPECT_EQ(view->RemainTime->text(), "02:29");
    EXPECT_FALSE(Usable());
    Seconds(152);
    EXPECT_TRUE(Usable());
    EXPECT_FALSE(view->RemainTime->gameObject()->activeSelf());
    EXPECT_GE(presenter->RechargeCompleteCount(), 1);
    EXPECT_EQ(presenter->RechargingCount(), 0);
}

TEST_F(BoostTest, TheTimerSurvivesARestartAndAnUnreadableOneStartsAFreshRecharge) {
    Timeset half(300);
    half.startDateTime = (Engine::DateTime::Now() - Engine::TimeSpan::FromSeconds(200)).ToBinary();
    half.endDateTime = (Engine::DateTime::Now() + Engine::TimeSpan::FromSeconds(100)).ToBinary();
    ASSERT_TRUE(Engine::SaveRecord("Boost", half));
    BuildBoost();
    EXPECT_EQ(view->RemainTime->text(), "01:39");

    env.store.SetString("Boost", "{\"endDateTime\":1,\"startDateTime\":0,\"totalSeconds\":0,\"bUpgrading\":false}");
    Make("Second Boost")->AddComponent<UIBoostModel>();
    auto* again = Engine::FindObjectsOfType<UIBoostModel>().back();
    EXPECT_EQ(again->Timeset.totalSeconds, 300);
    EXPECT_TRUE(log.ContainsFragment("\"Boost\": totalSeconds 0"));
}

TEST_F(BoostTest, BoughtForCoinsItAppliesToTheNextStartAndLapsesWhenTheRechargeEnds) {
    BuildBoost();
    Seconds(302);
    ASSERT_TRUE(Usable());
    coins->AddCoin(1000);
    OpenPopup();
    EXPECT_EQ(popup->Text->text(), "Damage increased by 20%.");
    EXPECT_EQ(popup->Price->text(), "400");
    popup->CoinClick();
    EXPECT_EQ(coins->GetCoin(), 600);
    EXPECT_TRUE(G::BoostStart);
    EXPECT_EQ(startView->Boost->text(), "ON");
    EXPECT_TRUE(log.Contains("CoinClick"));
    EXPECT_TRUE(log.Contains(UIBoostPopupController::kCompleteLog));
    EXPECT_FALSE(Usable()) << "recharging again";
    const Engine::DateTime bought = Engine::DateTime::Now();
    EXPECT_EQ(model->Timeset.endDateTime, (bought + Engine::TimeSpan::FromSeconds(300)).ToBinary());

    Seconds(300);
    EXPECT_TRUE(G::BoostStart) << "at 12:05:00 the boost still holds";
    Seconds(3);
    EXPECT_FALSE(G::BoostStart) << "not used before the recharge ended: it lapses";
    EXPECT_EQ(startView->Boost->text(), "OFF");
    EXPECT_TRUE(Usable());
}

TEST_F(BoostTest, CoinsShortOpenTheNoticeAndGrantNothingWhileTheAdvertisementGrantsAtOnce) {
    BuildBoost();
    Seconds(302);
    coins->AddCoin(399);
    OpenPopup();
    popup->CoinClick();
    EXPECT_FALSE(G::BoostStart);
    EXPECT_EQ(coins->GetCoin(), 399);
    Frames(1);
    bool notice = false;
    for (auto* p : Engine::FindObjectsOfType<UINotifyPopupPresenter>()) notice |= p->View->Description->text() == "Not enough coin.";
    EXPECT_TRUE(notice);
    EXPECT_TRUE(Usable());

    popup->ADS_Click();
    EXPECT_TRUE(log.Contains("ADS_Click"));
    EXPECT_TRUE(G::BoostStart);
    EXPECT_FALSE(Usable());
    EXPECT_FALSE(popup->gameObject()->IsDestroying()) << "the popup stays open";
}

// The popup stays open after the advertisement; the boost it gave is held until the next stage,
// so the popup offers no second one: its buttons grey out and a press spends nothing.
TEST_F(BoostTest, AfterTheAdvertisementThePopupStaysButSellsNoSecondBoost) {
    BuildBoost();
    Seconds(302);
    coins->AddCoin(1000);
    OpenPopup();
    EXPECT_TRUE(coinButton->interactable());
    EXPECT_TRUE(adsButton->interactable());
    popup->ADS_Click();
    ASSERT_TRUE(G::BoostStart);
    const std::int64_t recharge = model->Timeset.endDateTime;
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_FALSE(coinButton->interactable());
    EXPECT_FALSE(adsButton->interactable());
    env.clock.AdvanceSeconds(2.0);
    popup->CoinClick();
    popup->ADS_Click();
    EXPECT_EQ(coins->GetCoin(), 1000) << "coins spent on a boost already held";
    EXPECT_EQ(model->Timeset.endDateTime, recharge) << "the recharge started again";

    // Lapsed at the end of its recharge: the next popup offers it again.
    Seconds(302);
    ASSERT_FALSE(G::BoostStart);
    OpenPopup();
    EXPECT_TRUE(coinButton->interactable());
    popup->CoinClick();
    EXPECT_EQ(coins->GetCoin(), 600);
}

// The device clock moved during a recharge, with a boost taken and not yet used: the countdown
// never shows a negative time, the boost never lapses before its recharge has ended on the clock
// and always lapses once it has, and nothing crashes.
TEST_F(BoostTest, TheRechargeAcrossClockJumps) {
    struct Case {
        const char* what;
        double jump;         // the clock moves by this much right after the boost is taken...
        double offsetHours;  // ...the device's zone becomes this...
        double putRight;     // ...and, a second later, the clock moves again by this much
        bool ready;          // a second after that: ready again
        bool lapsed;         // the boost taken is gone (its recharge ended on the clock)
        const char* shown;   // the countdown shown while recharging
    };
    const Case cases[] = {
        {"no jump", 0, 0, 0, false, false, "04:58"},
        {"forward three days", 3 * 86400.0, 0, 0, true, true, nullptr},
        {"nine hours east", 0, 9, 0, false, false, "04:58"},
        // The countdown shows minutes and seconds only, as the recharge's formatter does.
        {"back two hours", -2 * 3600.0, 0, 0, false, false, "04:58"},
        {"back three days: no minutes-and-seconds form", -3 * 86400.0, 0, 0, false, false, "E --:--:--"},
        {"set back an hour, put right", -3600.0, 0, 3600.0, false, false, "04:58"},
        // A second with the clock past the end is a recharge ended: the boost lapses, and the
        // clock put right brings back the countdown, not the boost.
        {"forward a day, put right", 86400.0, 0, -86400.0, false, true, "04:58"},
    };
    BuildBoost();
    Seconds(302);
    OpenPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.clock.SetUtcOffset(Engine::TimeSpan());
        popup->ADS_Click();  // taken: a new five-minute recharge
        ASSERT_TRUE(G::BoostStart);
        env.clock.AdvanceSeconds(0.5);  // the game never looks on the exact tick it bought
        env.clock.AdvanceSeconds(c.jump);
        env.clock.SetUtcOffset(Engine::TimeSpan::FromSeconds(c.offsetHours * 3600.0));
        Frames(60);
        env.clock.AdvanceSeconds(1.0 + c.putRight);
        Frames(60);
        EXPECT_EQ(Usable(), c.ready);
        EXPECT_EQ(G::BoostStart, !c.lapsed) << "lapses exactly when the recharge has ended";
        if (c.shown != nullptr) {
            EXPECT_EQ(view->RemainTime->text(), c.shown);
        }
        // Back to the boost bought's clock, then past its end: ready, and lapsed.
        env.clock.SetUtcOffset(Engine::TimeSpan());
        env.clock.AdvanceSeconds(-(c.jump + c.putRight));
        Seconds(301);
        EXPECT_TRUE(Usable());
        EXPECT_FALSE(G::BoostStart);
    }
}

TEST(BoostPrice, FollowsThePlayersLevel) {
    const struct {
        int level, price;
    } cases[] = {{0, 400}, {1, 420}, {5, 900}, {10, 2400}};
    for (const auto& c : cases) EXPECT_EQ(NextValueCalculator::GetRequireBoostCoin(c.level), c.price) << c.level;
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Testing
