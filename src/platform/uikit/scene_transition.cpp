/*
 * Covers the screen with a full-size image on a canvas of its own, changes the scene underneath
 * and takes the cover away again. PerformTransition() builds the cover and starts a
 * TransitionCover on it; from there the end of the first fade calls Covered(), the sceneLoaded
 * event calls Loaded(), and the end of the second fade destroys the cover object.
 * IsTransitioning() looks for that component in the world, so no separate flag has to be kept.
 */
#include "platform/uikit/scene_transition.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"

namespace Engine::UI {

namespace {

// Above every canvas the game makes.
constexpr int kCoverSortingOrder = 32000;

// Runs one transition from the cover's own object, which survives the scene change.
class TransitionCover final : public Component {
public:
    TransitionCover(std::string scene, float fadeOut, float fadeIn) : scene_(std::move(scene)), fadeOut_(fadeOut), fadeIn_(fadeIn) {}

    void Begin(CanvasGroup* group) {
        group_ = group;
        group->SetAlpha(0.0f);
        Tween::Fade(group, 1.0f, fadeOut_).SetEase(Ease::Linear).SetUpdate(true).SetLink(this).OnComplete([this] { Covered(); });
    }

protected:
    // A cover destroyed between Covered() and Loaded() must not leave a listener behind that
    // points at it.
    void OnDestroy() override {
        if (listening_) World::Current().sceneLoaded.RemoveListener(listener_);
    }

private:
    void Covered() {
        // Registered before LoadScene(), so the event is caught even if it is raised during that
        // call.
        listener_ = World::Current().sceneLoaded.AddListener([this](Scene&, LoadSceneMode) { Loaded(); });
        listening_ = true;
        SceneManager::LoadScene(scene_);
    }
    void Loaded() {
        // One load is enough: a later scene change must not start the uncovering again.
        World::Current().sceneLoaded.RemoveListener(listener_);
        listening_ = false;
        CanvasGroup* g = group_.get();
        if (g == nullptr) return;
        Tween::Fade(g, 0.0f, fadeIn_).SetEase(Ease::Linear).SetUpdate(true).SetLink(this).OnComplete([this] {
            Object::Destroy(gameObject());
        });
    }

    std::string scene_;
    float fadeOut_;
    float fadeIn_;
    Ref<CanvasGroup> group_;
    ListenerId listener_ = 0;
    // True only while listener_ is registered, which tells OnDestroy() whether there is anything
    // to remove.
    bool listening_ = false;
};

}  // namespace

SceneTransition::SceneTransition(const SceneTransition& other)
    : Component(other), sceneName_(other.sceneName_), fadeOut_(other.fadeOut_), fadeIn_(other.fadeIn_), cover_(other.cover_) {}

bool SceneTransition::IsTransitioning() {
    const World* w = World::CurrentOrNull();
    return w != nullptr && w->FindObjectOfType<TransitionCover>() != nullptr;
}

bool SceneTransition::PerformTransition() {
    if (IsTransitioning()) return false;
    // Tested before anything is built, so a wrong name never leaves the player behind a cover.
    if (!SceneManager::IsRegistered(sceneName_)) {
        Debug::LogError("scene transition \"" + gameObject()->name() + "\": no scene named \"" + sceneName_ + "\"; staying here");
        return false;
    }
    Canvas* canvas = CreateCanvas("Scene Transition Cover", kCoverSortingOrder);
    GameObject* root = canvas->gameObject();
    // Covered() and Loaded() run on a component of this object, so it has to outlast the scene
    // that is being left.
    Object::DontDestroyOnLoad(root);
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    CreateImage(root->transform(), "Cover", RectSpec::Fill(), "", cover_);
    root->AddComponent<TransitionCover>(sceneName_, fadeOut_, fadeIn_)->Begin(group);
    return true;
}

}  // namespace Engine::UI
