/*
 * Shows the outcome of a card upgrade in a popup and plays its effects once. OpenResult opens the
 * popup and passes the outcome to UpdateResult, which stores it and calls Refresh to write the
 * view and start the effects. OnEnable refreshes again when a result is already stored, so one
 * that came while the popup was inactive is still celebrated. Pressing OK raises the confirmation
 * event and closes the popup.
 */
#include "cards/research/card_upgrade_result_popup.h"

#include "cards/card_upgrade_events.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

namespace {

void Show(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (Engine::UI::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void UICardUpgradeResultPopupPresenter::OnEnable() {
    if (View.get() == nullptr) View = GetComponent<UICardUpgradeResultPopupView>();
    // An empty name means no result has arrived. Refreshing then would use up the single
    // celebration on default values.
    if (!cardName.empty()) Refresh();
}

void UICardUpgradeResultPopupPresenter::UpdateResult(CardSetting* card, const std::string& picture, Engine::Color color,
                                                     const std::string& name, const std::string& result, const std::string& level,
                                                     bool success) {
    cardSetting = card;
    sprite = picture;
    spriteColor = color;
    cardName = name;
    strResult = result;
    strLevel = level;
    bResult = success;
    // Repeated from OnEnable because a result may arrive before the component has been enabled.
    if (View.get() == nullptr) View = GetComponent<UICardUpgradeResultPopupView>();
    Refresh();
}

void UICardUpgradeResultPopupPresenter::Refresh() {
    if (UICardUpgradeResultPopupView* view = View.get()) {
        if (Engine::UI::Image* image = view->Image.get()) {
            image->SetSprite(sprite);
            image->SetColor(spriteColor);
            // Sizing follows SetSprite so that it works from the new picture.
            image->SetNativeSize(UICardUpgradeResultPopupView::kPictureScale);
        }
        Show(view->Name, cardName);
        Show(view->Result, strResult);
        Show(view->Level, strLevel);
        if (Engine::UI::Text* levelText = view->Level.get()) {
            levelText->SetColor(bResult ? UICardUpgradeResultPopupView::kSuccessColor : UICardUpgradeResultPopupView::kFailColor);
        }
    }
    // One celebration per result, however often the popup is refreshed.
    if (!shown_ && isActiveAndEnabled()) {
        // Set only once the popup is active, so a refresh while inactive leaves the celebration
        // for later. A second result on the same popup changes the texts but does not replay the
        // effects.
        shown_ = true;
        ShowEffect(bResult);
    }
}

void UICardUpgradeResultPopupPresenter::ShowEffect(bool success) { StartCoroutine(Effects(success)); }

// Success makes one shower and then a blast at each anchor in turn; failure makes a soul at each
// of its anchors.
Engine::Routine UICardUpgradeResultPopupPresenter::Effects(bool success) {
    if (success) {
        (void)Make(ConfettiShowerEffect.get(), ConfettiShowerPosition.get());
        // The loop stays open across the waits, so the anchor list must not be changed while the
        // routine runs.
        for (const auto& anchor : ConfettiBlastPosition) {
            (void)Make(ConfettiBlastEffect.get(), anchor.get());
            // Waits in real time, so the spacing does not depend on the game's time scale.
            co_await Engine::Wait::SecondsRealtime(kEffectSpacingSeconds);
        }
    } else {
        for (const auto& anchor : SoulEPosition) {
            (void)Make(SoulEffect.get(), anchor.get());
            co_await Engine::Wait::SecondsRealtime(kEffectSpacingSeconds);
        }
    }
}

// Returns null when the effect or anchor is missing, so an unset slot just skips that effect. The
// copy is a child of the anchor, and the zero local position puts it right on it.
Engine::GameObject* UICardUpgradeResultPopupPresenter::Make(const Engine::GameObject* effect, Engine::Transform* anchor) {
    if (effect == nullptr || anchor == nullptr) return nullptr;
    Engine::GameObject* copy = Engine::World::Current().Instantiate(*effect, anchor);
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->transform()->SetLocalScale({kEffectScale, kEffectScale, kEffectScale});
    // Counts only copies that were really made, not the skipped ones.
    ++effectsMade_;
    return copy;
}

void UICardUpgradeResultPopupPresenter::ClickOk() {
    // Raised before Close, so listeners are called before the popup is told to close.
    CardUpgradeEvents::ConfirmUpgradeComplatedEvent().Invoke();
    if (auto* popup = GetComponent<Engine::UI::Popup>()) popup->Close();
}

// Null comes back if the opener, the popup or its presenter is missing. In the last case a popup
// has been opened all the same, but it holds no result.
UICardUpgradeResultPopupPresenter* CardUpgradeResultPopupController::OpenResult(CardSetting* card, const std::string& picture,
                                                                              Engine::Color color, const std::string& name,
                                                                              const std::string& result, const std::string& level,
                                                                              bool success) {
    Engine::UI::PopupOpener* opener = popupOpener.get();
    if (opener == nullptr) opener = GetComponent<Engine::UI::PopupOpener>();
    Engine::UI::Popup* popup = opener != nullptr ? opener->OpenPopup() : nullptr;
    auto* presenter = popup != nullptr ? popup->GetComponent<UICardUpgradeResultPopupPresenter>() : nullptr;
    if (presenter != nullptr) presenter->UpdateResult(card, picture, color, name, result, level, success);
    return presenter;
}

}  // namespace VeldmarkStudio::Brannock
