#pragma once
// Opens the stage's end-of-life popups: the revival offer after a first death and the result.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Popup;
class PopupOpener;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class PopupsManager final : public Engine::Component {
public:
    static inline PopupsManager* Instance = nullptr;

    PopupsManager() = default;
    PopupsManager(const PopupsManager& other)
        : Engine::Component(other), InGameStageAgainPopupOpener(other.InGameStageAgainPopupOpener),
          InGameStageResultPopupOpener(other.InGameStageResultPopupOpener) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::PopupOpener> InGameStageAgainPopupOpener;
    Engine::Ref<Engine::UI::PopupOpener> InGameStageResultPopupOpener;

    // The popup opened (nullptr without an opener or a template).
    Engine::UI::Popup* OpenAgainPopup();
    Engine::UI::Popup* OpenResultPopup();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
