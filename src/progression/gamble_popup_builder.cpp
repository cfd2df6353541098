/*
 * Builds the gamble popup from code and registers it as a template. BuildPopup creates the frame,
 * the texts and the two buttons, stores the changing texts in the view, and joins view and
 * presenter on the root. The buttons find their popup by walking up from the clicked object: yes
 * runs the presenter and then closes, no just closes. Registration first makes sure of the
 * sprites, which are shared with the item bag.
 */
#include "progression/gamble_popup_builder.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"
#include "progression/item_bag_builder.h"
#include "progression/ui_notify_gamble.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::UI::RectSpec;

// Both colours have the same values as kBagGold and kBagMuted in the bag's builder; change them
// together to keep the two popups alike.
constexpr Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kMuted{0.75f, 0.78f, 0.86f, 1.0f};

// Runs `fn` on the popup that `self` sits in.
template <class Fn>
void OnPopup(Engine::GameObject& self, Fn fn) {
    // Starts at the object itself and stops at the nearest popup; without one, `fn` is not called.
    for (Engine::Transform* t = self.transform(); t != nullptr; t = t->parent()) {
        if (auto* popup = t->gameObject()->GetComponent<Engine::UI::Popup>()) {
            fn(*popup);
            return;
        }
    }
}

Engine::GameObject* BuildPopup(Engine::Transform* parent) {
    // The same 540 by 480 at which the "Items/Frame" sprite is generated, so the frame keeps its
    // proportions.
    Engine::GameObject* root = Engine::UI::CreateUiObject(kGamblePopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {540.0f, 480.0f}));
    // Kept inactive until the end, so the components become active with their references already
    // set.
    root->SetActive(false);
    root->AddComponent<Engine::UI::Popup>();
    Engine::Transform* r = root->transform();
    Engine::UI::CreateImage(r, "Frame", RectSpec::Fill(), "Items/Frame");
    Engine::UI::CreateText(r, "Title", RectSpec::At({0.5f, 1.0f}, {0.0f, -28.0f}, {480.0f, 48.0f}), "GAMBLE", 38, kGold);
    auto* view = root->AddComponent<UINotifyGambleView>();
    Engine::UI::CreateText(r, "Level Caption", RectSpec::At({0.5f, 0.5f}, {-110.0f, 120.0f}, {200.0f, 30.0f}), "ON SUCCESS LV", 20, kMuted);
    view->SuccessLevel = Engine::UI::CreateText(r, "SuccessLevel", RectSpec::At({0.5f, 0.5f}, {-110.0f, 80.0f}, {200.0f, 50.0f}), "", 40);
    Engine::UI::CreateText(r, "Rate Caption", RectSpec::At({0.5f, 0.5f}, {110.0f, 120.0f}, {200.0f, 30.0f}), "CHANCE", 20, kMuted);
    view->SuccessRate = Engine::UI::CreateText(r, "SuccessRate", RectSpec::At({0.5f, 0.5f}, {110.0f, 80.0f}, {200.0f, 50.0f}), "", 40, kGold);
    // The text is split where a number belongs, so the space that ends the first piece matters.
    view->SubTextStringArray = {"Each success adds ", "% to the chance"};
    view->SubText1StringArray = {"up to ", "%; a failure lowers the level by one"};
    view->SubText = Engine::UI::CreateText(r, "SubText", RectSpec::At({0.5f, 0.5f}, {0.0f, 14.0f}, {480.0f, 28.0f}), "", 20, kMuted);
    view->SubText1 = Engine::UI::CreateText(r, "SubText1", RectSpec::At({0.5f, 0.5f}, {0.0f, -18.0f}, {480.0f, 28.0f}), "", 20, kMuted);
    Engine::UI::CreateImage(r, "Gem", RectSpec::At({0.5f, 0.5f}, {-30.0f, -72.0f}, {40.0f, 40.0f}), "Items/Gem");
    // The pivot is on the left: the gem picture ends at x -10 and this text starts at -2, so a
    // longer number grows to the right, away from the gem.
    view->RequireGem = Engine::UI::CreateText(r, "RequireGem", RectSpec::At({0.5f, 0.5f}, {0.0f, 0.5f}, {-2.0f, -72.0f}, {100.0f, 44.0f}), "",
                                              32, Color::white(), Engine::UI::TextAnchor::MiddleLeft);
    Engine::UI::Button* yes = Engine::UI::CreateButton(r, kGambleYesButtonName, RectSpec::At({0.5f, 0.0f}, {110.0f, 40.0f}, {200.0f, 64.0f}),
                                                       "TRY", "UI/Button", 28);
    // Captures nothing and works from the clicked button, so it also fits a copy of the popup.
    yes->onClick.AddPersistentListener([](Engine::GameObject& self) {
        OnPopup(self, [](Engine::UI::Popup& popup) {
            // The presenter acts before Close, while the popup is still open.
            if (auto* presenter = popup.GetComponent<UINotifyGamblePresenter>()) presenter->ClickYes();
            popup.Close();
        });
    });
    Engine::UI::Button* no = Engine::UI::CreateButton(r, kGambleNoButtonName, RectSpec::At({0.5f, 0.0f}, {-110.0f, 40.0f}, {200.0f, 64.0f}),
                                                      "CANCEL", "UI/Button", 28);
    no->onClick.AddPersistentListener([](Engine::GameObject& self) { OnPopup(self, [](Engine::UI::Popup& popup) { popup.Close(); }); });
    root->AddComponent<UINotifyGamblePresenter>()->View = view;
    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterGamblePopup(Engine::World& world) {
    RegisterItemBagSprites(world);
    if (world.FindTemplate(kGamblePopupTemplate) != nullptr) return;
    world.RegisterTemplate({kGamblePopupTemplate, &BuildPopup});
}

}  // namespace VeldmarkStudio::Brannock
