/*
 * Claims the static Instance when the canvas wakes, gives it up on destruction, and turns
 * visibility into the alpha and raycast flag of a canvas group looked up on first need.
 */
#include "state/ui_canvas_for_in_game.h"

#include "platform/runtime/engine.h"
#include "platform/ui/canvas_group.h"

namespace VeldmarkStudio::Brannock {

void UICanvasForInGame::Awake() {
    // A second canvas destroys its whole game object and leaves Instance pointing at the first.
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    if (canvasGroup.get() == nullptr) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

void UICanvasForInGame::OnDestroy() {
    // Only the holder clears Instance, so the end of a duplicate leaves the survivor registered.
    if (Instance == this) Instance = nullptr;
}

void UICanvasForInGame::SetActive(bool value) {
    // The scene may hide it while it is built, before it has woken.
    if (canvasGroup.get() == nullptr) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    Engine::UI::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) return;
    group->SetAlpha(value ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(value);
}

bool UICanvasForInGame::IsShown() const {
    const Engine::UI::CanvasGroup* group = canvasGroup.get();
    return group != nullptr && group->alpha() > 0.0f;
}

}  // namespace VeldmarkStudio::Brannock
