/*
 * Shows a canvas group in the lobby scene and hides it elsewhere, driven by the scene-loaded
 * event. The first instance subscribes in Awake and unsubscribes in OnDestroy.
 */
#include "lobby/popups/global_canvas_manager.h"

#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace VeldmarkStudio::Brannock {

void GlobalCanvasManager::Awake() {
    // A duplicate leaves before subscribing, so listening_ stays false and its OnDestroy touches
    // neither the event nor Instance.
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (gameObject()->transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    listener_ = Engine::SceneManager::sceneLoaded().AddListener(this, &GlobalCanvasManager::OnSceneLoaded);
    listening_ = true;
}

void GlobalCanvasManager::OnDestroy() {
    if (listening_) Engine::SceneManager::sceneLoaded().RemoveListener(listener_);
    listening_ = false;
    if (Instance == this) Instance = nullptr;
}

void GlobalCanvasManager::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode /*mode*/) {
    Engine::UI::CanvasGroup* group = RobbyOnlyCanvasGroup.get();
    if (group == nullptr) return;
    const bool lobby = scene.name() == kLobbyScene;
    group->SetInteractable(lobby);
    group->SetBlocksRaycasts(lobby);
    // Starts from the opposite end, so the fade runs its full range whatever alpha an interrupted
    // one left.
    group->SetAlpha(lobby ? 0.0f : 1.0f);
    Engine::Tween::KillTweensOf(group);
    Engine::Tween::Fade(group, lobby ? 1.0f : 0.0f, 0.2f).SetLink(group);
}

}  // namespace VeldmarkStudio::Brannock
