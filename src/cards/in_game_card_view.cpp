/*
 * Fills the in-game card popup and its list items from CardSetting data and routes presses back.
 * PopupPresenter waits for its list row to raise CompletedAddContentEvent, then pairs items with
 * CardSettings by index, so that list has to be filled beforehand. A press goes from ItemView
 * through ItemPresenter to SelectedItem, which moves the focus frame and rewrites the details.
 * Cards are held as plain pointers and nothing here deletes them.
 */
#include "cards/in_game_card_view.h"

#include <cmath>

#include "cards/card_setting.h"
#include "lobby/popups/add_content.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardView {

// Level counts from zero, so level 0 reads "1". A stack of 3 out of 8 gives fill 0.375, "37%" and
// "3/8".
ItemInfo DescribeItem(const CardSetting& card) {
    ItemInfo info;
    const int maxStack = card.MaxStack();
    // A maximum of zero gives an empty bar instead of a division by zero. The casts come first
    // because integer division would drop the fraction.
    info.fill = maxStack != 0 ? static_cast<float>(card.StackCount()) / static_cast<float>(maxStack) : 0.0f;
    // Rounds down so that a nearly full stack does not read as full: 199 of 200 shows "99%".
    info.percent = std::to_string(static_cast<int>(std::floor(info.fill * 100.0f))) + "%";
    info.level = std::to_string(card.Level() + 1);
    info.stack = std::to_string(card.StackCount()) + "/" + std::to_string(maxStack);
    return info;
}

void ItemView::UpdateView(const std::string& icon, Engine::Color color, const std::string& title, const std::string& level,
                          const std::string& percent, float fill) {
    if (Engine::UI::Image* image = Icon.get()) {
        image->SetSprite(icon);
        image->SetColor(color);
        // Without a native width the icon keeps the size its layout gave it.
        if (image->nativeSize().x > 0.0f) image->SetNativeSize();
    }
    if (Engine::UI::Text* t = Title.get()) t->SetText(title);
    if (Engine::UI::Text* t = Level.get()) t->SetText(level);
    if (Engine::UI::Text* t = Percent.get()) t->SetText(percent);
    if (Engine::UI::Image* s = Slider.get()) s->SetFillAmount(fill);
}

void ItemPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<ItemView>();
    // ItemView's copy constructor leaves SelectEvent out, so each copied item has to subscribe for
    // itself here, once View is known.
    if (ItemView* view = View.get()) view->SelectEvent.AddListener([this] { Selected(); });
}

void ItemPresenter::Initialize(CardSetting* card) {
    cardSetting = card;
    UpdateInfo();
}

// Reads the card at the moment of the call; a later change to the card shows only after another
// call.
void ItemPresenter::UpdateInfo() {
    ItemView* view = View.get();
    if (view == nullptr || cardSetting == nullptr) return;
    const ItemInfo info = DescribeItem(*cardSetting);
    view->UpdateView(cardSetting->Sprite(), cardSetting->IconColor(), cardSetting->Name(), info.level, info.percent, info.fill);
}

void ItemPresenter::Focus() {
    if (Engine::GameObject* f = FocusEffect.get()) f->SetActive(true);
}

void ItemPresenter::Unfocus() {
    if (Engine::GameObject* f = FocusEffect.get()) f->SetActive(false);
}

void PopupView::UpdateView(const std::string& name, const std::string& stack, const std::string& description) {
    if (Engine::UI::Text* t = Name.get()) t->SetText(name);
    if (Engine::UI::Text* t = StackCount.get()) t->SetText(stack);
    if (Engine::UI::Text* t = Description.get()) t->SetText(description);
}

void PopupPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<PopupView>();
    if (popup.get() == nullptr) popup = GetComponent<Engine::UI::Popup>();
    if (AddContent.get() == nullptr) AddContent = GetComponentInChildren<UI::AddContent>(true);
    // The cards are not listed from Awake itself, because the items exist only once the row
    // reports completion.
    if (UI::AddContent* row = AddContent.get()) row->CompletedAddContentEvent.AddListener([this] { CardsUpdate(); });
    if (PopupView* view = View.get()) view->CloseEvent.AddListener([this] { ClickClose(); });
}

// With 20 items and 7 cards, items 0 to 6 are filled and 7 to 19 are hidden.
void PopupPresenter::CardsUpdate() {
    UI::AddContent* row = AddContent.get();
    if (row == nullptr) return;
    itemPresenters.clear();
    row->gameObject()->GetComponentsInChildren<ItemPresenter>(itemPresenters, true);
    const int cards = static_cast<int>(CardSettings.size());
    for (int i = 0; i < static_cast<int>(itemPresenters.size()); ++i) {
        ItemPresenter* item = itemPresenters[static_cast<std::size_t>(i)];
        item->SelectEvent.AddListener([this](ItemPresenter* chosen) { SelectedItem(chosen); });
        if (i < cards) {
            item->Initialize(CardSettings[static_cast<std::size_t>(i)]);
        } else {
            item->gameObject()->SetActive(false);
        }
    }
    // Sized by the number of cards, not items, so hidden items are not counted.
    row->ReSizeRectTransform(cards);
    if (!itemPresenters.empty()) SelectedItem(itemPresenters.front());
}

// Every item loses its frame before the chosen one gains it, which keeps a single item focused. An
// item without a card still takes the focus, but the details keep their previous text.
void PopupPresenter::SelectedItem(ItemPresenter* item) {
    if (item == nullptr) return;
    for (ItemPresenter* each : itemPresenters) each->Unfocus();
    item->Focus();
    focused_ = item;
    const CardSetting* card = item->cardSetting;
    if (card == nullptr) return;
    stackCount = std::to_string(card->StackCount()) + "/" + std::to_string(card->MaxStack());
    if (PopupView* view = View.get()) view->UpdateView(card->Name(), stackCount, card->AllDescriptionForSelectedCardInfoNoNextValue());
}

void PopupPresenter::ClickClose() {
    // The stage's slow-motion rollback: whatever ran before the bag opened, play goes on at normal speed.
    Engine::Time::SetTimeScale(1.0f);
    // Both time settings are restored before the popup is looked up, so they apply even when there
    // is no popup to close.
    Engine::Time::SetFixedDeltaTime(0.02f);
    if (Engine::UI::Popup* p = popup.get()) p->Close();
}

}  // namespace VeldmarkStudio::Brannock::UI::MVP::InGameCardView
