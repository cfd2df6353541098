#pragma once
// The scene's own way to open a notice (the research popups, the gamble, the upgrade notices).
#include "lobby/popups/ui_notify_popup.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class PopupOpener;
}

namespace VeldmarkStudio::Brannock {

class NotifyPopupController final : public Engine::Component {
public:
    static inline NotifyPopupController* Instance = nullptr;
    Engine::Ref<Engine::UI::PopupOpener> popupOpener;  // made on the same object when not set

    void OpenResult(UINotifyPopupModel::Type type);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
