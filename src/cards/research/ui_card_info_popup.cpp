/*
 * Fills the card grid and keeps one cell selected at a time. The popup ties each grid child to the
 * card of the same index, then copies card data into the active cells. A selection leaves the cell
 * as three events: the card goes to the selected-card panel, the cell to the popup, and the card's
 * name back to the popup, which releases the cells of other cards. The cards belong to the shared
 * model and are held here by pointer, so a changed level or research state appears only after
 * UpdateCardItem runs again.
 */
#include "cards/research/ui_card_info_popup.h"

#include "cards/card_setting.h"
#include "cards/research/ui_card_slot_info.h"
#include "cards/ui_card_presenter.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "economy/ui_fill.h"

namespace VeldmarkStudio::Brannock {

namespace {

constexpr Engine::Color kPulseGrey{0.5f, 0.5f, 0.5f, 1.0f};
// One direction of the pulse: white to grey to white takes 1.5 s.
constexpr float kPulseSeconds = 0.75f;
constexpr float kFirstSelectDelay = 0.1f;

}  // namespace

// ---- One cell.

void UICardItemView::UpdateInfo(const CardSetting& card) {
    if (Engine::UI::Image* image = Image.get()) {
        image->SetSprite(card.Sprite());
        image->SetColor(card.IconColor());
        image->SetNativeSize(kPictureScale);
    }
    // Levels count from 0 in the card and from 1 on screen, so a stored 0 reads "1"; the unlock
    // level below is shifted the same way.
    UIFill::SetText(Level, std::to_string(card.Level() + 1));
    UIFill::SetText(Name, card.Name());
    if (Engine::GameObject* lock = Lock.get()) lock->SetActive(!card.UseAble());
    UIFill::SetText(UnlockLevel, std::to_string(card.UnlockLevel() + 1));
    if (Engine::UI::Image* mark = Upgrading.get()) mark->gameObject()->SetActive(card.IsUpgrading());
}

void UICardItemView::Selected() {
    selected_ = true;
    Engine::UI::Image* background = Background.get();
    if (background == nullptr) return;
    // A cell can be selected while it already pulses, as ReselectCardItem does. Ending the old
    // tween and resetting to white keeps two tweens from driving one colour and starts the pulse
    // from white.
    Engine::Tween::KillTweensOf(background);
    background->SetColor(Engine::Color::white());
    Engine::Tween::ColorTo(background, kPulseGrey, kPulseSeconds).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(background);
}

void UICardItemView::Release() {
    selected_ = false;
    Engine::UI::Image* background = Background.get();
    if (background == nullptr) return;
    Engine::Tween::KillTweensOf(background);
    background->SetColor(Engine::Color::white());
}

void UICardItemPresenter::Awake() {
    if (View.get() == nullptr) View = GetComponent<UICardItemView>();
    if (Presenter.get() == nullptr) Presenter = Engine::FindObjectOfType<UICardSlotInfoPresenter>(true);
    if (UICardSlotInfoPresenter* panel = Presenter.get()) {
        // The panel is captured here, so assigning Presenter later does not redirect the clicks.
        ClickEvent.AddListener([panel](Brannock::CardSetting* card) { panel->UpdateInfo(card); });
    }
}

void UICardItemPresenter::Selected() {
    ClickEvent.Invoke(CardSetting);
    ReturnMeEvent.Invoke(this);
    // The popup compares names, so this cell is not released by its own event.
    if (CardSetting != nullptr) SelectEvent.Invoke(CardSetting->name);
    if (UICardItemView* view = View.get()) view->Selected();
}

void UICardItemPresenter::UpdateInfo(Brannock::CardSetting* card) {
    CardSetting = card;
    if (UICardItemView* view = View.get(); view != nullptr && card != nullptr) view->UpdateInfo(*card);
}

void UICardItemPresenter::Release() {
    if (UICardItemView* view = View.get()) view->Release();
}

// ---- The popup.

void UICardInfoPopupPresenter::Awake() {
    if (Presenter.get() == nullptr) Presenter = Engine::FindObjectOfType<UICardPresenter>();
    if (Popup.get() == nullptr) Popup = GetComponent<Engine::UI::Popup>();
    Initialize();
}

void UICardInfoPopupPresenter::Initialize() {
    if (initialized_) return;
    Engine::Transform* root = CardItemRoot.get();
    if (root == nullptr) return;
    // Set only once the grid root exists, so a call without one can be repeated later. A second
    // full pass would add every item and listener twice.
    initialized_ = true;
    const UICardModel* model = Presenter.get() != nullptr ? Presenter->Model : nullptr;
    const std::size_t cards = model != nullptr ? model->cardSettings.size() : 0;
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::GameObject* child = root->GetChild(i)->gameObject();
        auto* item = child->GetComponent<UICardItemPresenter>();
        if (item == nullptr) continue;
        CardItems.push_back(item);
        item->SelectEvent.AddListener(this, &UICardInfoPopupPresenter::ReleaseCardItemListener);
        // With 3 cards and 5 children, children 0 to 2 are shown and 3 and 4 hidden. The index
        // counts children, so one without an item component still uses up its card's place.
        const bool active = static_cast<std::size_t>(i) < cards;
        child->SetActive(active);
        if (!active) continue;
        wiring_ = item;
        // The model cannot be null here: without one the card count is 0 and no child is active.
        item->CardSetting = model->cardSettings[static_cast<std::size_t>(i)];
        item->ReturnMeEvent.AddListener(this, &UICardInfoPopupPresenter::SelectedCardItem);
    }
    wiring_ = nullptr;
    UpdateCardItem();
}

void UICardInfoPopupPresenter::OnEnable() {
    // Runs after each enabling; SelectCardZero checks the grid only when the delay is over.
    Invoke([this] { SelectCardZero(); }, kFirstSelectDelay);
}

void UICardInfoPopupPresenter::OnDestroy() {
    for (UICardItemPresenter* item : CardItems) item->ClickEvent.RemoveAllListeners();
}

void UICardInfoPopupPresenter::SelectedCardItem(UICardItemPresenter* item) { CardItemPresenter = item; }

void UICardInfoPopupPresenter::SelectCardZero() {
    // An inactive first cell means it has no card, so nothing is selected.
    if (!CardItems.empty() && CardItems.front()->gameObject()->activeSelf()) CardItems.front()->Selected();
}

void UICardInfoPopupPresenter::UpdateCardItem() {
    for (UICardItemPresenter* item : CardItems) {
        if (item->gameObject()->activeSelf()) item->UpdateInfo(item->CardSetting);
    }
}

void UICardInfoPopupPresenter::ReleaseCardItemListener(std::string name) {
    for (UICardItemPresenter* item : CardItems) {
        if (!item->gameObject()->activeSelf() || item->CardSetting == nullptr) continue;
        if (item->CardSetting->name != name) item->Release();
    }
}

void UICardInfoPopupPresenter::CancelToUpgrade() { UpdateCardItem(); }

void UICardInfoPopupPresenter::ReselectCardItem() {
    // Selecting again sends the card to the panel once more, so the panel is refreshed along with
    // the grid. If no item is remembered, only the cells are refreshed.
    if (UICardItemPresenter* item = CardItemPresenter.get()) item->Selected();
    UpdateCardItem();
}

void UICardInfoPopupPresenter::ClosePopup() {
    if (Engine::UI::Popup* popup = Popup.get()) popup->Close();
}

}  // namespace VeldmarkStudio::Brannock
