#pragma once
// The notices that start a card's research, paid in coins (needs a free research slot) or in gems
// (finishes at once), and the linkers that hand them the card of the research popup.
#include <memory>

#include "economy/ui_notice_linker.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class Popup;
class Text;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class CardSetting;

inline constexpr const char* kNotifyCoinUpgradeYesButton = "Coin Research Yes Button";
inline constexpr const char* kNotifyGemUpgradeYesButton = "Gem Research Yes Button";

class UINotifyCoinUpgradeView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> TargetLevel;
    Engine::Ref<Engine::UI::Text> RequireCoin;
    Engine::Ref<Engine::UI::Text> RequireTime;
    Engine::Ref<Engine::UI::Popup> Popup;

    UINotifyCoinUpgradeView() = default;
    UINotifyCoinUpgradeView(const UINotifyCoinUpgradeView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class UINotifyCoinUpgradePresenter : public Engine::Component {
public:
    Engine::Ref<UINotifyCoinUpgradeView> View;
    Brannock::CardSetting* CardSetting = nullptr;  // owned by the card content

    UINotifyCoinUpgradePresenter() = default;
    UINotifyCoinUpgradePresenter(const UINotifyCoinUpgradePresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Starts the research for coins, or says why not (slots full, coins short); nothing is taken then.
    void ClickYes();

protected:
    void OnEnable() override;
};

class UINotifyGemUpgradeView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> TargetLevel;
    Engine::Ref<Engine::UI::Text> RequireGem;

    UINotifyGemUpgradeView() = default;
    UINotifyGemUpgradeView(const UINotifyGemUpgradeView& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

class UINotifyGemUpgradePresenter : public Engine::Component {
public:
    Engine::Ref<UINotifyGemUpgradeView> View;
    Brannock::CardSetting* CardSetting = nullptr;

    UINotifyGemUpgradePresenter() = default;
    UINotifyGemUpgradePresenter(const UINotifyGemUpgradePresenter& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Finishes the research at once for gems, or says the gems are short.
    void ClickYes();

protected:
    void OnEnable() override;
};

// The card source of a research notice linker: the research information popup (not built yet).
class IResearchCardSource {
public:
    virtual ~IResearchCardSource() = default;
    [[nodiscard]] virtual CardSetting* ResearchCard() const = 0;
};

class UINotifyCoinUpgradeLinker : public UINoticeLinker<IResearchCardSource*, UINotifyCoinUpgradePresenter> {
public:
    void Send();
};

class UINotifyGemUpgradeLinker : public UINoticeLinker<IResearchCardSource*, UINotifyGemUpgradePresenter> {
public:
    void Send();
};

}  // namespace VeldmarkStudio::Brannock
