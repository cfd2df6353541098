/*
 * Passes arrow clicks on to the chooser's presenter and draws what it is told about the shown
 * card: whether it is owned, its picture and name, its price or status. The arrows get only an
 * owned flag, while the tile and the buy button read the card itself, and the three share no
 * state. Unset references are skipped, so a chooser can lack some of these widgets.
 */
#include "lobby/choosers/ui_select_view.h"

#include "cards/card_setting.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/text/text.h"

namespace VeldmarkStudio::Brannock {

void UISelectView::LeftClick() {
    if (Presenter != nullptr) Presenter->Change(-1);
}

void UISelectView::RightClick() {
    if (Presenter != nullptr) Presenter->Change(1);
}

void UISelectView::UpdateButton(bool owned) {
    for (const auto& ref : Btns) {
        Engine::UI::Button* button = ref.get();
        if (button == nullptr) continue;
        Engine::Transform* t = button->transform();
        (void)Engine::Tween::KillTweensOf(t);
        // A pulse can be stopped partway. Without this reset, one stopped at 1.1 would start again
        // from there and swing only between 1.1 and 1.25.
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        auto* image = button->GetComponent<Engine::UI::Image>();
        if (owned) {
            if (image != nullptr) image->SetAlpha(0.0f);
            continue;
        }
        if (image != nullptr) image->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, kLockedGlowAlpha});
        (void)Engine::Tween::Scale(t, kPulseScale, kPulseSeconds).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void UISelectView::SetActiveBtn(std::size_t index, bool value) {
    if (index >= Btns.size()) return;
    if (Engine::UI::Button* button = Btns[index].get()) button->gameObject()->SetActive(value);
}

void UISelectView::SetActiveLeftBtn(bool value) { SetActiveBtn(0, value); }
void UISelectView::SetActiveRightBtn(bool value) { SetActiveBtn(1, value); }

const std::string& ShownCardName(const CardSetting& card) { return card.Title().empty() ? card.Name() : card.Title(); }

void UISelectInfoView::UpdatePlayerInfo(CardSetting* card) {
    // A null card is recorded too, but the picture and name then stay those of the card before.
    cardSetting = card;
    if (card == nullptr) return;
    if (Engine::UI::Image* image = Image.get()) image->SetSprite(card->Sprite());
    if (Engine::UI::Text* name = Name.get()) name->SetText(ShownCardName(*card));
}

void UISelectPurchaseButtonView::UpdateInfo(CardSetting* card) {
    if (card == nullptr) return;
    const bool gem = card->CardPurchaseType() == CardSetting::PurchaseType::Gem;
    const bool coin = card->CardPurchaseType() == CardSetting::PurchaseType::Coin;
    // Being owned wins over having a price, and an unowned card of neither purchase type shows its
    // unlock level instead.
    const bool forSale = !card->UseAble() && (gem || coin);
    if (Engine::UI::Button* button = Button.get()) {
        button->gameObject()->SetActive(forSale);
        if (auto* image = button->GetComponent<Engine::UI::Image>()) image->SetColor(gem ? kGemColor : kCoinColor);
    }
    if (Engine::UI::Text* price = Price.get(); price != nullptr && forSale) {
        price->SetText(gem ? Engine::Text::ToString(card->GemPrice()) + " GEMS" : Engine::Text::ToString(card->CoinPrice()) + " COINS");
    }
    if (Engine::UI::Text* status = Status.get()) {
        status->gameObject()->SetActive(!forSale);
        if (card->UseAble()) {
            status->SetText("READY");
            status->SetColor(kReadyColor);
        } else {
            // The shown level is one above the stored one: an UnlockLevel() of 4 reads as level 5.
            // A card for sale gets this text too, but its status is hidden.
            status->SetText("UNLOCKS AT LEVEL " + Engine::Text::ToString(card->UnlockLevel() + 1));
            status->SetColor(kLockedColor);
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
