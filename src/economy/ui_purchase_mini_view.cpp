/*
 * Keeps the price tag of a card in step with that card, and quits the game from the login notice.
 * UpdateViewReceiver takes the card from a chooser's event, hides the tag if the card is usable,
 * and otherwise shows it and fills in price and level. The login presenter listens to its view's
 * QuitEvent, so a click on the view ends in Application::Quit.
 */
#include "economy/ui_purchase_mini_view.h"

#include "cards/card_setting.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "platform/runtime/game_object.h"
#include "platform/text/text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

UIPurchaseMiniView::UIPurchaseMiniView(const UIPurchaseMiniView& other)
    : Component(other), View(other.View), Image(other.Image), Sprites(other.Sprites), Gem(other.Gem), Level(other.Level) {}

void UIPurchaseMiniView::UpdateViewReceiver(const CardSetting* card) {
    Engine::GameObject* tag = View.get();
    // A null card leaves the tag as it was, shown or hidden.
    if (card == nullptr) return;
    if (card->UseAble()) {
        if (tag != nullptr) tag->SetActive(false);
        return;
    }
    if (tag != nullptr) tag->SetActive(true);
    UpdatePrice(*card);
    UpdateLevel(card->UnlockLevel());
}

void UIPurchaseMiniView::UpdatePrice(const CardSetting& card) {
    Engine::UI::Image* image = Image.get();
    switch (card.CardPurchaseType()) {
        case CardSetting::PurchaseType::Coin:
            if (image != nullptr) image->SetSprite(Sprites[0]);
            UpdateGem(card.CoinPrice());
            break;
        case CardSetting::PurchaseType::Gem:
            if (image != nullptr) image->SetSprite(Sprites[1]);
            UpdateGem(card.GemPrice());
            break;
        case CardSetting::PurchaseType::XP:
            break;
    }
}

// The unlock level counts from 0 and the label from 1, so a stored 4 reads "5".
void UIPurchaseMiniView::UpdateLevel(int unlockLevel) {
    if (Engine::UI::Text* level = Level.get(); level != nullptr) level->SetText(Engine::Text::ToString(unlockLevel + 1));
}

// Writes coin prices as well as gem prices; the sprite beside it tells them apart.
void UIPurchaseMiniView::UpdateGem(int value) {
    if (Engine::UI::Text* gem = Gem.get(); gem != nullptr) gem->SetText(Engine::Text::GroupedThousands(value));
}

// A view set beforehand is kept. With none set and none on this object, nothing is subscribed.
void UINotifyLoginPopupPresenter::Awake() {
    if (View == nullptr) View = GetComponent<UINotifyLoginPopupView>();
    if (View != nullptr) View->QuitEvent.AddListener(this, &UINotifyLoginPopupPresenter::ClickQuit);
}

void UINotifyLoginPopupPresenter::ClickQuit() {
    Engine::Debug::Log("종료");
    Engine::Application::Quit();
}

}  // namespace VeldmarkStudio::Brannock
