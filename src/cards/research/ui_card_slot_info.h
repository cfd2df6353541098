#pragma once
// The selected-card panel of the collection: the card's picture, texts and research countdown,
// and the one action its state allows (research, cancel, or the maximum mark); and the linkers
// that hand its card to the research popup and to the cancel confirmation.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/popups/ui_notify_yes_or_no_popup.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
namespace UI {
class Image;
class Popup;
class PopupOpener;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;
class UICardInfoModel;
class UICardInfoPopupPresenter;

class UICardSlotInfoView final : public Engine::Component {
public:
    static constexpr float kPictureScale = 1.75f;
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> RemainTime;
    Engine::Ref<Engine::UI::Image> Progress;
    std::vector<Engine::Ref<Engine::GameObject>> Slots;    // 0: nothing selected, 1: the card
    std::vector<Engine::Ref<Engine::GameObject>> Buttons;  // 0: research, 1: cancel, 2: at the maximum

    enum class Shown : std::int32_t { Empty = 0, SelectAndUpgrading = 1, Select = 2, Lock = 3, Max = 4 };
    void UpdateInfo(const CardSetting* card, Shown state);
    void UpdateTime(const std::string& text, float progress);
};

class UICardSlotInfoPresenter final : public Engine::Component {
public:
    using State = UICardSlotInfoView::Shown;
    static constexpr float kCountdownSeconds = 0.33f;

    Engine::Ref<UICardSlotInfoView> View;  // found when it starts (or earlier, when first used)
    Engine::Ref<UICardInfoModel> Model;    // the collection's, found when it starts

    void UpdateInfo(CardSetting* card);
    void UpdateUpgradeRemainTime();
    // Hands the yes/no popup the card to cancel.
    void CancelToUpgrade();

    [[nodiscard]] CardSetting* ShownCard() const { return card_; }
    [[nodiscard]] State CurrentState() const { return state_; }
    [[nodiscard]] static State StateOf(const CardSetting* card);

protected:
    void Start() override;
    void OnDisable() override;

private:
    UICardSlotInfoView* FindView();
    Engine::Routine Countdown();
    CardSetting* card_ = nullptr;
    State state_ = State::Empty;
    Engine::RoutineHandle countdown_;
};

// The panel's research button: opens the research popup with the panel's card, unless every
// research slot is busy.
class UICardSlotInfoLinkerAboutUpgradeBtn final : public Engine::Component {
public:
    Engine::Ref<UICardSlotInfoPresenter> ToModel;
    Engine::Ref<Engine::UI::PopupOpener> openPopup;
    Engine::Ref<Engine::UI::Popup> popup;  // the collection popup, closed once the research popup opens

    void Send();
};

// The panel's cancel button: opens the yes/no popup about the card.
class UICardSlotInfoLinkerAboutCancelBtn final : public Engine::Component {
public:
    Engine::Ref<UICardSlotInfoPresenter> ToModel;
    Engine::Ref<Engine::UI::PopupOpener> openPopup;

    void Send(UINotifyYesOrNoPopupPresenter::Type type, const std::string& description, CardSetting* card);
};

class UICardItemSlotLinkerAboutUpgradeCancel final : public Engine::Component {};

// Opens the yes/no popup from `opener` and hands it what it confirms (shared by the linkers).
UINotifyYesOrNoPopupPresenter* OpenYesOrNo(Engine::UI::PopupOpener* opener, UINotifyYesOrNoPopupPresenter::Type type,
                                           const std::string& description, CardSetting* card);

inline constexpr const char* kCancelUpgradeDescription = "Cancel the upgrade.";

}  // namespace VeldmarkStudio::Brannock
