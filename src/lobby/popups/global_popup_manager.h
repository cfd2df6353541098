#pragma once
// The game-wide popups: the one-line notices by type, and the rule that only one shop popup and
// no card popup stand open behind another. One for the whole run: the first copy keeps itself
// across scene loads, later copies remove their own object.
#include <cstdint>

#include "lobby/popups/ui_notify_popup.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class PopupOpener;
}

namespace VeldmarkStudio::Brannock {

// An open shop popup (coins, gems or experience) that the manager may close.
class IShopPopup {
public:
    virtual ~IShopPopup() = default;
    enum class Shop : std::uint8_t { Coin, Gem, XP };
    [[nodiscard]] virtual Shop Kind() const = 0;
    virtual void ClosePopup() = 0;
};

// An open card research information popup or card information popup.
class ICardUpgradeInfoPopup {
public:
    virtual ~ICardUpgradeInfoPopup() = default;
    virtual void ClosePopup() = 0;
};

class GlobalPopupManager final : public Engine::Component {
public:
    enum class Kinds : std::int32_t { All = 0, Cards = 1, Coin = 10, Gem = 11, XP = 12 };

    static inline GlobalPopupManager* Instance = nullptr;
    Engine::Ref<Engine::UI::PopupOpener> NotifyPopupOpener;  // made on the same object when not set

    // Opens the notice of `type` over the current screen.
    void OpenNotifyPopup(UINotifyPopupModel::Type type);
    // All or Cards: closes the open card research information and card information popups.
    void ClosePopupsForCardUpgrade(Kinds kinds);
    // Closes the open shop popups other than the one named (Coin, Gem or XP); other kinds do nothing.
    void ClosePopupsForPurchase(Kinds kinds);
    void OpenPopupForCoin() { ClosePopupsForPurchase(Kinds::Coin); }
    void OpenPopupForGem() { ClosePopupsForPurchase(Kinds::Gem); }
    void OpenPopupForXP() { ClosePopupsForPurchase(Kinds::XP); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
