#pragma once
// The arrows of a chooser and the tiles and popups that show its card.
#include <string>
#include <vector>

#include "economy/shop_look.h"
#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;
class UISelectPresenter;

class UISelectView : public Engine::Component {
public:
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kLockedGlowAlpha = 100.0f / 255.0f;

    UISelectPresenter* Presenter = nullptr;
    std::vector<Engine::Ref<Engine::UI::Button>> Btns;  // 0 left, 1 right

    void LeftClick();
    void RightClick();
    // Owned: the arrows' glow is clear and still. Not owned: a white glow that pulses, so the
    // player sees the shown card cannot be played yet.
    void UpdateButton(bool owned);
    void SetActiveLeftBtn(bool value);
    void SetActiveRightBtn(bool value);

private:
    void SetActiveBtn(std::size_t index, bool value);
};

class UIGunSelectView final : public UISelectView {};
class UIAmmoSelectView final : public UISelectView {};
class UIPlayerSelectView final : public UISelectView {};

// The tile that shows the chooser's card: its picture and its name.
class UISelectInfoView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    CardSetting* cardSetting = nullptr;  // the last card shown

    void UpdatePlayerInfo(CardSetting* card);
};

class UIGunInfoView final : public UISelectInfoView {};
class UIAmmoInfoView final : public UISelectInfoView {};
class UIPlayerInfoView final : public UISelectInfoView {};

// The buy button under a chooser: shown with the price while the card can be bought; otherwise a
// status line says that the card is ready, or at which level it unlocks.
class UISelectPurchaseButtonView final : public Engine::Component {
public:
    static constexpr Engine::Color kGemColor = ShopLook::kGem;
    static constexpr Engine::Color kCoinColor{1.0f, 0.80f, 0.25f, 1.0f};
    static constexpr Engine::Color kReadyColor{0.45f, 0.90f, 0.50f, 1.0f};
    static constexpr Engine::Color kLockedColor{0.95f, 0.55f, 0.45f, 1.0f};

    Engine::Ref<Engine::UI::Button> Button;
    Engine::Ref<Engine::UI::Text> Price;
    Engine::Ref<Engine::UI::Text> Status;

    void UpdateInfo(CardSetting* card);
};

// The shown name of a card: its title, else its record name.
[[nodiscard]] const std::string& ShownCardName(const CardSetting& card);

}  // namespace VeldmarkStudio::Brannock
