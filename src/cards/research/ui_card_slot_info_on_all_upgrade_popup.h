#pragma once
// One line of a list of research slots: the card researched in it with its countdown, or what
// the slot is when it holds none (free, locked, or for sale). Where such a list is shown is the
// lobby's choice.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;

class UICardSlotInfoViewOnAllUpgradePopup final : public Engine::Component {
public:
    enum class SlotState : std::int32_t { Empty = 0, Lock = 1, PurchaseAble = 2, Upgrading = 3 };
    static constexpr float kPictureScale = 1.0f / 2.5f;

    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> RemainTime;
    Engine::Ref<Engine::UI::Image> Progress;
    SlotState State = SlotState::Lock;
    std::vector<Engine::Ref<Engine::GameObject>> Slots;  // 0 free, 1 locked, 2 for sale, 3 researching

    void UpdateInfo(const CardSetting* card, SlotState state);
    void UpdateTime(const std::string& text, float progress);
};

class UICardSlotInfoPresenterOnAllUpgradePopup final : public Engine::Component {
public:
    using SlotState = UICardSlotInfoViewOnAllUpgradePopup::SlotState;
    static constexpr float kCountdownSeconds = 0.33f;

    Engine::Ref<UICardSlotInfoViewOnAllUpgradePopup> View;
    CardSetting* cardSetting = nullptr;

    // `price` is what a slot for sale costs (shown by the content around it).
    void UpdateInfo(CardSetting* card, SlotState state, std::int32_t price);
    void UpdateUpgradeRemainTime();
    // Hands the yes/no popup the card to cancel, as the selected-card panel does.
    void CancelToUpgrade();
    [[nodiscard]] std::int32_t Price() const { return price_; }

protected:
    void OnDisable() override;

private:
    Engine::Routine Countdown();
    Engine::RoutineHandle countdown_;
    std::int32_t price_ = 0;
};

}  // namespace VeldmarkStudio::Brannock
