/*
 * Exercises the shared popup layer by putting a manager or opener on a bare object, running
 * frames, and reading the outcome back from the objects in the scene. Timings are counted in
 * frames at 60 a second, so 100 frames stand for 1.67 s. The scene tests share a fixture that
 * makes a new canvas before each test, on which templates are built. What a template describes
 * appears as an instance made by its opener, so the checks follow the instance and not the
 * template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/popups/global_canvas_manager.h"
#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/message_printer.h"
#include "lobby/popups/my_popup.h"
#include "lobby/popups/notify_popup_controller.h"
#include "lobby/popups/ui_notify_popup.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using Type = UINotifyPopupModel::Type;

class PopupsTest : public ::Brannock::Testing::WorldTest {
protected:
    Engine::UI::Canvas* canvas = nullptr;
    void SetUp() override { canvas = Engine::UI::CreateCanvas("Canvas"); }

    // Looks the notices up scene-wide, so it needs no handle from the opener, and an empty list
    // means that none is left. The order is the lookup's own.
    [[nodiscard]] std::vector<std::string> ShownNotices() const {
        std::vector<std::string> out;
        for (auto* p : Engine::FindObjectsOfType<UINotifyPopupPresenter>()) out.push_back(p->View->Description->text());
        return out;
    }
};

TEST(NotifyTexts, EveryTypeHasItsText) {
    const UINotifyPopupModel model;
    const struct {
        Type type;
        const char* text;
    } cases[] = {{Type::NotEnoughCoin, "Not enough coin."},
                 {Type::NotEnoughGem, "Not enough gem."},
                 {Type::NotEnoughEnergy, "Not enough energy."},
                 {Type::SlotIsMax, "The research slot is maximum."},
                 {Type::SlotIsFull, "The research slot is full.\nAdd slots or wait for the research to finish."},
                 {Type::EnergyIsFull, "Energy is full."},
                 {Type::CantBoostAds, "Ads are not ready or wifi cannot be connected."}};
    for (const auto& c : cases) EXPECT_EQ(model.Description(c.type), c.text);
    // A value outside the enum gives an empty text instead of failing.
    EXPECT_EQ(model.Description(static_cast<Type>(99)), "");
}

TEST_F(PopupsTest, ANoticeShowsItsTextAndClosesItselfTwoSecondsLater) {
    auto* manager = Make("GlobalPopupManager")->AddComponent<GlobalPopupManager>();
    manager->OpenNotifyPopup(Type::EnergyIsFull);
    Frames(1);
    EXPECT_EQ(ShownNotices(), std::vector<std::string>{"Energy is full."});
    Frames(100);  // 1.67 s
    EXPECT_EQ(ShownNotices().size(), 1u);
    // 1 + 100 + 60 = 161 frames, about 2.7 s: the two seconds of showing plus the fade.
    Frames(60);  // past 2 s and the closing fade
    EXPECT_TRUE(ShownNotices().empty());
}

TEST_F(PopupsTest, TheSceneControllerOpensTheSameNoticeThroughItsOwnOpener) {
    auto* controller = Make("NotifyPopupController")->AddComponent<NotifyPopupController>();
    EXPECT_EQ(NotifyPopupController::Instance, controller);
    controller->OpenResult(Type::SlotIsFull);
    Frames(1);
    ASSERT_EQ(ShownNotices().size(), 1u);
    EXPECT_EQ(ShownNotices()[0], "The research slot is full.\nAdd slots or wait for the research to finish.");
}

// Stands in for a shop popup. It is a component because the test never hands it to the manager,
// which has to find it in the scene. Closing is counted and does nothing else, so a shop closed
// twice would show.
class FakeShop final : public Engine::Component, public IShopPopup {
public:
    Shop kind = Shop::Coin;
    int closed = 0;
    [[nodiscard]] Shop Kind() const override { return kind; }
    void ClosePopup() override { ++closed; }
};

TEST_F(PopupsTest, OpeningAShopClosesTheOtherShops) {
    auto* manager = Make("GlobalPopupManager")->AddComponent<GlobalPopupManager>();
    std::vector<FakeShop*> shops;
    for (auto kind : {IShopPopup::Shop::Coin, IShopPopup::Shop::Gem, IShopPopup::Shop::XP}) {
        shops.push_back(Make("Shop")->AddComponent<FakeShop>());
        shops.back()->kind = kind;
    }
    manager->OpenPopupForGem();
    EXPECT_EQ(shops[0]->closed, 1);
    EXPECT_EQ(shops[1]->closed, 0);
    EXPECT_EQ(shops[2]->closed, 1);
    // The sum stays at the 2 closings from above, so this kind closes no shop at all.
    manager->ClosePopupsForPurchase(GlobalPopupManager::Kinds::Cards);  // not a shop: nothing
    EXPECT_EQ(shops[0]->closed + shops[1]->closed + shops[2]->closed, 2);
}

TEST_F(PopupsTest, AReusedPopupKeepsItsObjectAndItsBackdrop) {
    Engine::GameObject* templ = Engine::UI::CreateUiObject("Shop Popup", canvas->transform());
    templ->SetActive(false);
    templ->AddComponent<MyPopup>();
    auto* opener = Make("Opener")->AddComponent<MyPopupOpener>();
    opener->Template = templ;
    Frames(1);
    opener->OpenPopup();
    Frames(40);
    MyPopup* first = opener->Instance.get();
    ASSERT_NE(first, nullptr);
    Engine::GameObject* backdrop = first->Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->tag(), MyPopup::kBackdropTag);
    // The backdrop lies directly behind the popup.
    EXPECT_EQ(backdrop->transform()->GetSiblingIndex() + 1, first->transform()->GetSiblingIndex());
    first->Close();
    Frames(40);
    // Closing deactivates the popup and its backdrop and keeps both objects, which is why the
    // pointers taken before Close() can still be read here.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(backdrop->activeSelf());
    opener->OpenPopup();
    Frames(2);
    EXPECT_EQ(opener->Instance.get(), first);
    EXPECT_EQ(first->Backdrop(), backdrop);
    EXPECT_TRUE(backdrop->activeSelf());
    // Reopening reuses the backdrop; a second one would make this 2.
    EXPECT_EQ(Engine::GameObject::FindGameObjectsWithTag(MyPopup::kBackdropTag).size(), 1u);
}

TEST_F(PopupsTest, AFloatingMessageLastsItsFadesAndItsDuration) {
    Engine::UI::Text* templ = Engine::UI::CreateText(canvas->transform(), "Message", Engine::UI::RectSpec::Fill(), "");
    templ->gameObject()->SetActive(false);
    auto* printer = Make("Printer")->AddComponent<MessagePrinter>();
    printer->messageTemplate = templ->gameObject();
    printer->Message = "Research complete";
    Frames(1);
    // The Ref turns null when the message object is destroyed; a plain pointer could not show
    // that.
    Engine::Ref<Engine::GameObject> shown = printer->OpenPopupAndReturn();
    ASSERT_NE(shown.get(), nullptr);
    EXPECT_EQ(shown->GetComponent<Engine::UI::Text>()->text(), "Research complete");
    // 198 frames. The message ends at 0.2 + 3 + 0.2 = 3.4 s, so it is still there now and gone
    // after 12 more frames, at 3.5 s.
    Frames(60 * 3 + 18);  // 3.3 s: 0.2 s in, 3 s shown, fading out
    EXPECT_NE(shown.get(), nullptr);
    Frames(12);  // past 3.4 s
    EXPECT_EQ(shown.get(), nullptr);
}

TEST_F(PopupsTest, TheLobbyOnlyCanvasFadesWithTheScene) {
    world.RegisterScene("1.Brannock-Robby", [] {});
    world.RegisterScene("2.Brannock-Downtown", [] {});
    Engine::GameObject* holder = Make("GlobalCanvasManager");
    auto* group = holder->AddComponent<Engine::UI::CanvasGroup>();
    // The group is set before the first scene load, and its object has to outlive both loads,
    // since alpha is read after them.
    holder->AddComponent<GlobalCanvasManager>()->RobbyOnlyCanvasGroup = group;
    Engine::SceneManager::LoadScene("2.Brannock-Downtown");
    // Half a second is enough for the fade to reach its end value.
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(group->interactable());
    Engine::SceneManager::LoadScene("1.Brannock-Robby");
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(group->interactable());
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
