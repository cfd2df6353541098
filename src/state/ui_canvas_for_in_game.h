#pragma once
// The in-game canvas (the wave counter and the air-strike gauge live on it): one per application,
// kept across scene loads. It is shown and hidden by its transparency alone and stays enabled;
// hidden, it lets pointers through to what lies below.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace VeldmarkStudio::Brannock {

class UICanvasForInGame final : public Engine::Component {
public:
    static inline UICanvasForInGame* Instance = nullptr;

    UICanvasForInGame() = default;
    UICanvasForInGame(const UICanvasForInGame& other) : Engine::Component(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;

    void SetActive(bool value);
    [[nodiscard]] bool IsShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock
