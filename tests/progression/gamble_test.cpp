// The gamble confirmation: what it shows and what a yes costs.
#include <gtest/gtest.h>

#include <string>

#include "cards/card_setting.h"
#include "cards/card_upgrade_events.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "lobby/popups/notify_popup_controller.h"
#include "lobby/popups/ui_notify_popup.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/runtime/engine.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/render/image_checks.h"
#include "platform/render/keep_gl_driver.h"
#include "platform/render/render.h"
#include "platform/ui/button.h"
#include "progression/gamble_popup_builder.h"
#include "progression/ui_notify_gamble.h"
#include <filesystem>
#include "state/global_data_controller.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace {

namespace B = VeldmarkStudio::Brannock;
using G = B::GlobalDataController;

class GambleTest : public Brannock::Testing::WorldTest {
protected:
    Brannock::Testing::StoreAndClock env;
    B::CardSetting card;
    B::GlobalDataController* global = nullptr;
    B::GemPresenter* gems = nullptr;
    B::NotifyPopupController* notices = nullptr;
    B::UINotifyGamblePresenter* gamble = nullptr;
    B::UINotifyGambleView* view = nullptr;

    void Build(int storedGems) {
        world.MakeCurrent();
        // Written before the GemPresenter is added, because that is where it gets its balance:
        // after Build(9) the store holds 9 gems and GetGem() gives 9.
        env.store.SetString("Gem", R"({"Gem":)" + std::to_string(storedGems) + R"(,"PurchasedItem":[0,0,0,0,0,0,0]})");
        card.name = "Gambled";
        card.maxLevel = 25;
        card.Load();
        global = Make("Global")->AddComponent<G>();
        gems = Make("Gems")->AddComponent<B::GemPresenter>();
        Make("Cards")->AddComponent<B::UICardPresenter>();
        Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas();
        notices = canvas->gameObject()->AddComponent<B::NotifyPopupController>();
        Engine::GameObject* popup = Engine::UI::CreateUiObject("Gamble Popup", canvas->transform());
        // Inactive while its texts and card are put in, so that the presenter is first enabled by
        // Show with its fields filled. The tests that call ClickYes directly leave it inactive.
        popup->SetActive(false);
        view = popup->AddComponent<B::UINotifyGambleView>();
        view->SuccessLevel = Engine::UI::CreateText(popup->transform(), "SuccessLevel", {}, "");
        view->RequireGem = Engine::UI::CreateText(popup->transform(), "RequireGem", {}, "");
        view->SuccessRate = Engine::UI::CreateText(popup->transform(), "SuccessRate", {}, "");
        view->SubText = Engine::UI::CreateText(popup->transform(), "SubText", {}, "");
        view->SubText1 = Engine::UI::CreateText(popup->transform(), "SubText1", {}, "");
        // The step or the limit goes between the two pieces: "+", 3 and "% a success" give "+3% a
        // success".
        view->SubTextStringArray = {"+", "% a success"};
        view->SubText1StringArray = {"up to ", "%"};
        gamble = popup->AddComponent<B::UINotifyGamblePresenter>();
        gamble->CardSetting = &card;
        Frames(1);
    }

    void Show() {
        // SetActive(true) changes nothing on a popup that is already on, so it goes off first; the
        // presenter then fills its texts anew each time it is enabled.
        gamble->gameObject()->SetActive(false);
        gamble->gameObject()->SetActive(true);
    }
};

TEST_F(GambleTest, ThePopupShowsTheRateItWillTryWith) {
    Build(50);
    struct Case {
        int combo;
        const char* rate;
    };
    // The rate is 10% plus 3 for each step of the combo, held at 30: combo 6 gives 28, and combo 7
    // would give 31 but shows 30. The pair 6 and 7 sits on either side of the limit.
    for (const Case c : {Case{0, "10%"}, Case{1, "13%"}, Case{3, "19%"}, Case{6, "28%"}, Case{7, "30%"}, Case{12, "30%"}}) {
        global->SetGambleComboCount(c.combo);
        Show();
        EXPECT_EQ(view->SuccessRate->text(), c.rate) << "combo " << c.combo;
    }
    EXPECT_EQ(view->RequireGem->text(), "10");
    EXPECT_EQ(view->SuccessLevel->text(), "2") << "the displayed level after a success";
    EXPECT_EQ(view->SubText->text(), "+3% a success");
    EXPECT_EQ(view->SubText1->text(), "up to 30%");
    // At the card's maxLevel there is no next level to show, so the number gives way to MAX.
    card.level = 25;
    Show();
    EXPECT_EQ(view->SuccessLevel->text(), "MAX");
}

TEST_F(GambleTest, NineGemsOpenTheNoticeAndLeaveTheCardAlone) {
    // One gem below the price of 10, the highest balance that still has to be refused.
    Build(9);
    int started = 0;
    // The handle is kept because the event outlives this test and the listener writes to a local
    // variable; it has to be taken off before the function returns.
    const auto listener = B::CardUpgradeEvents::UpgradeComplateEvent().AddListener([&started](B::CardSetting*) { ++started; });
    gamble->ClickYes();
    EXPECT_EQ(gems->GetGem(), 9);
    EXPECT_EQ(card.whoCallToUpgrade, B::CardSetting::CallToUpgrade::None);
    EXPECT_EQ(started, 0);
    ASSERT_NE(notices->popupOpener->lastPopup(), nullptr) << "the not-enough-gems notice";
    EXPECT_EQ(B::UINotifyPopupPresenter::NextType, B::UINotifyPopupModel::Type::NotEnoughGem);
    B::CardUpgradeEvents::UpgradeComplateEvent().RemoveListener(listener);
}

TEST_F(GambleTest, TenGemsStartTheGambleAtOnce) {
    // Exactly the price: ten gems have to be enough and leave a balance of 0.
    Build(10);
    B::CardSetting* handed = nullptr;
    const auto listener = B::CardUpgradeEvents::UpgradeComplateEvent().AddListener([&handed](B::CardSetting* c) { handed = c; });
    gamble->ClickYes();
    EXPECT_EQ(gems->GetGem(), 0);
    EXPECT_EQ(card.whoCallToUpgrade, B::CardSetting::CallToUpgrade::Gamble);
    EXPECT_EQ(handed, &card) << "the message queue gets the card to draw the outcome";
    EXPECT_EQ(notices->popupOpener->lastPopup(), nullptr);
    B::CardUpgradeEvents::UpgradeComplateEvent().RemoveListener(listener);
}

class ResearchPopupStandIn final : public B::IGambleCardSource {
public:
    // Null until a test sets it, which gives the linker a source that exists but has no card.
    B::CardSetting* card = nullptr;
    [[nodiscard]] B::CardSetting* GambleCard() const override { return card; }
};

TEST_F(GambleTest, TheLinkerHandsOverTheResearchPopupsCard) {
    Build(10);
    ResearchPopupStandIn research;
    auto* linker = Make("Linker")->AddComponent<B::UINotifyGambleLinker>();
    linker->FromPresenter = gamble;
    // Build has already set the card, so it is cleared; a card found here later can only come from
    // the linker.
    gamble->CardSetting = nullptr;
    Engine::LogCapture log;
    linker->Send();
    EXPECT_TRUE(log.Contains("카드 데이터가 NULL 이다"));
    EXPECT_EQ(gamble->CardSetting, nullptr);
    linker->ToModel = &research;
    linker->Send();
    // The capture still holds the message of the first Send, so checking the log again would prove
    // nothing; the pointer is checked alone.
    EXPECT_EQ(gamble->CardSetting, nullptr);
    research.card = &card;
    linker->Send();
    EXPECT_TRUE(log.Contains("도박 링커 => 전달 완료"));
    EXPECT_EQ(gamble->CardSetting, &card);
}

TEST_F(GambleTest, TheBuiltPopupShowsTheCardAndATryPaysAndCloses) {
    Build(12);
    global->SetGambleComboCount(2);
    // The template has to be registered before Instantiate can find it by name.
    B::RegisterGamblePopup(world);
    Engine::UI::Canvas* canvas = Engine::FindObjectOfType<Engine::UI::Canvas>();
    Engine::GameObject* popup = world.Instantiate(B::kGamblePopupTemplate, canvas->transform());
    ASSERT_NE(popup, nullptr);
    popup->GetComponent<Engine::UI::Popup>()->Open();
    auto* presenter = popup->GetComponent<B::UINotifyGamblePresenter>();
    presenter->CardSetting = &card;
    // The card is set after Open, so the view has to be refreshed by hand. With a combo of 2 the
    // rate is 10 + 2 * 3 = 16%.
    presenter->UpdateView();
    auto* shown = popup->GetComponent<B::UINotifyGambleView>();
    EXPECT_EQ(shown->SuccessRate->text(), "16%");
    EXPECT_EQ(shown->SubText->text(), "Each success adds 3% to the chance");
    Frames(30);

    Engine::FrameImage img;
    std::string why;
    // Without a GL context only the picture is left out; the payment below is tested either way.
    if (Engine::RenderOffscreenImage(world, 1, img, 1280, 720, &why)) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::SavePng(img, (dir / "gamble_popup.png").string()));
        EXPECT_GT(Brannock::Testing::Measure(img, {400, 150, 880, 570}).lumaSpread, 20.0) << "the popup's texts";
    }

    world.MakeCurrent();
    Engine::GameObject::Find(B::kGambleYesButtonName)->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    EXPECT_EQ(gems->GetGem(), 2);
    EXPECT_EQ(card.whoCallToUpgrade, B::CardSetting::CallToUpgrade::Gamble);
    // Checked without running a frame: the popup counts as closed as soon as the yes is handled,
    // and 12 - 10 leaves 2 gems.
    EXPECT_FALSE(popup->GetComponent<Engine::UI::Popup>()->isOpen());
}

}  // namespace
