#pragma once
// The card collection popup: a grid of every card with its level, lock and research marks; a
// selected cell shows its card in the selected-card panel.
#include <string>
#include <vector>

#include "lobby/popups/global_popup_manager.h"
#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace Engine {
class Transform;
namespace UI {
class Image;
class Popup;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;
class UICardPresenter;
class UICardSlotInfoPresenter;

class UICardInfoModel final : public Engine::Component {};

class UICardItemView final : public Engine::Component {
public:
    static constexpr float kPictureScale = 0.7f;
    Engine::Ref<Engine::UI::Image> Background;
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> UnlockLevel;
    Engine::Ref<Engine::GameObject> Lock;
    Engine::Ref<Engine::UI::Image> Upgrading;

    void UpdateInfo(const CardSetting& card);
    // The background pulses grey (0.75 s, there and back, endlessly).
    void Selected();
    // The pulse stops and the background turns white.
    void Release();
    [[nodiscard]] bool IsSelected() const { return selected_; }

private:
    bool selected_ = false;
};

class UICardItemPresenter final : public Engine::Component {
public:
    using CardItemReturnMeEvent = Engine::Event<UICardItemPresenter*>;
    using CardItemClickEvent = Engine::Event<Brannock::CardSetting*>;
    using SelectCardItemEvent = Engine::Event<std::string>;

    Brannock::CardSetting* CardSetting = nullptr;
    Engine::Ref<UICardItemView> View;  // taken from its own object
    CardItemReturnMeEvent ReturnMeEvent;
    CardItemClickEvent ClickEvent;
    Engine::Ref<UICardSlotInfoPresenter> Presenter;  // the scene's selected-card panel
    SelectCardItemEvent SelectEvent;

    // Pointer click or code: the panel shows the card, the popup remembers this item, the other
    // items let go, and the background pulses.
    void Selected();
    void UpdateInfo(Brannock::CardSetting* card);
    void Release();

protected:
    void Awake() override;
};

class UICardInfoPopupPresenter final : public Engine::Component, public ICardUpgradeInfoPopup, public ICardUpgradeCancelView {
public:
    Engine::Ref<Engine::Transform> CardItemRoot;
    Engine::Ref<UICardSlotInfoPresenter> CardSlotInfoPresenter;
    std::vector<UICardItemPresenter*> CardItems;
    Engine::Ref<UICardPresenter> Presenter;           // found when created
    Engine::Ref<UICardItemPresenter> CardItemPresenter;  // the item selected last
    Engine::Ref<Engine::UI::Popup> Popup;

    // Wires every child of CardItemRoot to the card of the same index.
    void Initialize();
    void SelectedCardItem(UICardItemPresenter* item);
    void SelectCardZero();
    void UpdateCardItem();
    // Every other active item whose card has another name lets go.
    void ReleaseCardItemListener(std::string name);
    // A research was cancelled: every cell is refreshed.
    void CancelToUpgrade();
    // The remembered item is selected again and every cell refreshed (a result was confirmed).
    void ReselectCardItem();

    void ClosePopup() override;
    void CancelUpgrade() override { CancelToUpgrade(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    UICardItemPresenter* wiring_ = nullptr;  // the item being wired
    bool initialized_ = false;
};

}  // namespace VeldmarkStudio::Brannock
