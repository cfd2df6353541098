/*
 * Opens typed notices through a popup opener and closes card or shop popups found by their
 * interfaces. Awake settles which instance stays, registers the notice template and makes an
 * opener if none was set.
 */
#include "lobby/popups/global_popup_manager.h"

#include "platform/runtime/engine.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

void GlobalPopupManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (gameObject()->transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    RegisterNotifyPopupTemplate(Engine::World::Current());
    if (NotifyPopupOpener.get() == nullptr) {
        auto* opener = gameObject()->AddComponent<Engine::UI::PopupOpener>();
        opener->SetTemplateName(kNotifyPopupTemplate);
        NotifyPopupOpener = opener;
    }
}

void GlobalPopupManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GlobalPopupManager::OpenNotifyPopup(UINotifyPopupModel::Type type) {
    // Set before opening, because the presenter picks its type up from this static when it is
    // enabled.
    UINotifyPopupPresenter::NextType = type;
    if (Engine::UI::PopupOpener* opener = NotifyPopupOpener.get()) (void)opener->OpenPopup();
}

void GlobalPopupManager::ClosePopupsForCardUpgrade(Kinds kinds) {
    if (kinds != Kinds::All && kinds != Kinds::Cards) return;
    for (ICardUpgradeInfoPopup* popup : Engine::FindObjectsOfType<ICardUpgradeInfoPopup>()) popup->ClosePopup();
}

void GlobalPopupManager::ClosePopupsForPurchase(Kinds kinds) {
    // Kinds and Shop number their values differently, so the shop is mapped by name and not cast.
    IShopPopup::Shop keep{};
    switch (kinds) {
        case Kinds::Coin: keep = IShopPopup::Shop::Coin; break;
        case Kinds::Gem: keep = IShopPopup::Shop::Gem; break;
        case Kinds::XP: keep = IShopPopup::Shop::XP; break;
        default: return;
    }
    for (IShopPopup* popup : Engine::FindObjectsOfType<IShopPopup>()) {
        // For Kinds::Gem the open coin and XP popups close and a gem popup stays.
        if (popup->Kind() != keep) popup->ClosePopup();
    }
}

}  // namespace VeldmarkStudio::Brannock
