#pragma once
// The information popups of the choosers: the shown card's picture, name and description and
// how long it has been played and how many monsters it has hunted (the gun's also its attack and
// critical chance). Each fills itself when it starts, from the scene's tile of its kind.
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "state/global_data_controller.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CardSetting;

class UISelectInfoPopupView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Name;
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Ref<Engine::UI::Text> PlayTime;
    Engine::Ref<Engine::UI::Text> HuntedMonster;

    virtual void UpdateInfo(const CardSetting* card);

protected:
    // The tile of this popup's kind in the loaded scene, and the play records of the kind with
    // the card type of their first entry.
    [[nodiscard]] virtual const CardSetting* ShownCard() const = 0;
    [[nodiscard]] virtual const std::vector<GlobalDataController::Data::AchievementRecord>* Records() const = 0;
    [[nodiscard]] virtual int FirstType() const = 0;

    void Start() override;
};

class UIGunInfoPopupView final : public UISelectInfoPopupView {
public:
    Engine::Ref<Engine::UI::Text> Attack;
    Engine::Ref<Engine::UI::Text> Critical;

    void UpdateInfo(const CardSetting* card) override;

protected:
    [[nodiscard]] const CardSetting* ShownCard() const override;
    [[nodiscard]] const std::vector<GlobalDataController::Data::AchievementRecord>* Records() const override;
    [[nodiscard]] int FirstType() const override { return 100; }
};

class UIAmmoInfoPopupView final : public UISelectInfoPopupView {
protected:
    [[nodiscard]] const CardSetting* ShownCard() const override;
    [[nodiscard]] const std::vector<GlobalDataController::Data::AchievementRecord>* Records() const override;
    [[nodiscard]] int FirstType() const override { return 200; }
};

class UIPlayerInfoPopupView final : public UISelectInfoPopupView {
protected:
    [[nodiscard]] const CardSetting* ShownCard() const override;
    [[nodiscard]] const std::vector<GlobalDataController::Data::AchievementRecord>* Records() const override;
    [[nodiscard]] int FirstType() const override { return 300; }
};

// What the gun popup's attack line reads: the card's value, and "x6" after it for the shotgun,
// whose shot is six pellets.
[[nodiscard]] std::string GunAttackText(const CardSetting& card);

}  // namespace VeldmarkStudio::Brannock
