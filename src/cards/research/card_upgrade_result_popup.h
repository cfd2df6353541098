#pragma once
// The result of a finished research, one popup per result: the card, "SUCCESS" or "FAIL" and the
// level reached, with confetti on success and rising souls on failure. Its OK lets the message
// queue show the next result.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class PopupOpener;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;

class UICardUpgradeResultPopupView final : public Engine::Component {
public:
    static constexpr float kPictureScale = 3.0f;
    static constexpr Engine::Color kSuccessColor{0.0f, 204.0f / 255.0f, 20.0f / 255.0f, 1.0f};
    static constexpr Engine::Color kFailColor{205.0f / 255.0f, 0.0f, 0.0f, 1.0f};

    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Result;
    Engine::Ref<Engine::UI::Text> Level;
};

class UICardUpgradeResultPopupPresenter final : public Engine::Component {
public:
    static constexpr float kEffectScale = 480.0f;
    static constexpr float kEffectSpacingSeconds = 0.15f;  // real time

    Engine::Ref<UICardUpgradeResultPopupView> View;
    std::string sprite;
    Engine::Color spriteColor = Engine::Color::white();
    std::string cardName;
    std::string strResult;
    std::string strLevel;
    bool bResult = false;
    Engine::Ref<Engine::GameObject> ConfettiShowerEffect;
    Engine::Ref<Engine::GameObject> ItemSparkleEffect;
    Engine::Ref<Engine::GameObject> ConfettiBlastEffect;
    Engine::Ref<Engine::Transform> ConfettiShowerPosition;
    Engine::Ref<Engine::Transform> ItemSparklePosition;
    std::vector<Engine::Ref<Engine::Transform>> ConfettiBlastPosition;
    Engine::Ref<Engine::GameObject> SoulEffect;
    std::vector<Engine::Ref<Engine::Transform>> SoulEPosition;
    CardSetting* cardSetting = nullptr;

    void UpdateResult(CardSetting* card, const std::string& picture, Engine::Color color, const std::string& name,
                      const std::string& result, const std::string& level, bool success);
    void ShowEffect(bool success);
    // A copy of `effect` under `anchor`, at its origin, scaled up to the popup's size.
    Engine::GameObject* Make(const Engine::GameObject* effect, Engine::Transform* anchor);
    // Raises ConfirmUpgradeComplatedEvent and closes the popup.
    void ClickOk();

    [[nodiscard]] int EffectsMade() const { return effectsMade_; }

protected:
    void OnEnable() override;

private:
    void Refresh();
    Engine::Routine Effects(bool success);
    int effectsMade_ = 0;
    bool shown_ = false;
};

class CardUpgradeResultPopupController final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::PopupOpener> popupOpener;

    // Opens the result popup for `card`; returns its presenter (nullptr without an opener).
    UICardUpgradeResultPopupPresenter* OpenResult(CardSetting* card, const std::string& picture, Engine::Color color,
                                                  const std::string& name, const std::string& result, const std::string& level,
                                                  bool success);
};

}  // namespace VeldmarkStudio::Brannock
