#include "cards/ui_card_bag.h"

#include "cards/card_setting.h"
#include "cards/in_game_card_view.h"
#include "cards/in_game_card_view_layout.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "platform/uikit/popup_opener.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::UI {

void UICardBagView::Awake() {
    if (auto* button = GetComponent<Engine::UI::Button>()) button->onClick.AddListener([this] { Click(); });
}

void UICardBagPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UICardBagView>();
    if (popupOpener.get() == nullptr) popupOpener = GetComponent<Engine::UI::PopupOpener>();
    if (UICardBagView* view = View.get()) view->ClickEvent.AddListener([this] { Click(); });
}

void UICardBagPresenter::Click() {
    Engine::UI::PopupOpener* opener = popupOpener.get();
    if (opener == nullptr) return;
    // The linker's part: the copy lists the cards as they are now.
    if (Engine::GameObject* original = opener->popupTemplate()) {
        if (auto* presenter = original->GetComponent<MVP::InGameCardView::PopupPresenter>()) {
            presenter->CardSettings = GlobalDataController::GetAppliedCardsToPlayer();
        }
    }
    // The stage's stop motion: nothing moves while the bag is open. Without a popup there would
    // be no close button to bring time back, so a failed opening leaves time alone.
    if (opener->OpenPopup() != nullptr) Engine::Time::SetTimeScale(0.0f);
}

CardBagParts BuildCardBag(Engine::UI::Canvas& canvas) {
    namespace U = Engine::UI;
    RegisterInGameCardViewTemplates(Engine::World::Current());
    CardBagParts parts;
    U::Button* button = U::CreateButton(canvas.transform(), kCardBagButtonName, U::RectSpec::At({1, 1}, {1, 1}, {-24, -24}, {150, 56}),
                                        "CARDS", "UI/Button", 26);
    parts.button = button->gameObject();
    parts.button->AddComponent<UICardBagView>();
    auto* opener = parts.button->AddComponent<U::PopupOpener>();
    opener->SetCanvas(&canvas);
    parts.popupTemplate = BuildInGameCardViewPopup(canvas.transform());
    parts.popupTemplate->SetActive(false);
    opener->SetTemplate(parts.popupTemplate);
    parts.presenter = parts.button->AddComponent<UICardBagPresenter>();
    return parts;
}

}  // namespace VeldmarkStudio::Brannock::UI
