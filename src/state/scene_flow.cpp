/*
 * Holds small independent components that react to start-up, a key, a click or a delay, mostly by
 * changing scenes. They share no state with each other; DontDestory alone keeps a static instance,
 * which its Awake claims and its destructor releases.
 */
#include "state/scene_flow.h"

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/uikit/scene_transition.h"

namespace VeldmarkStudio::Brannock {

namespace {
// Raises the button's own click event, so a key runs the same listeners as a click; a missing
// object or button is ignored.
void ClickButtonNamed(const char* name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    if (object == nullptr) return;
    if (auto* button = object->GetComponent<Engine::UI::Button>(); button != nullptr) button->onClick.Invoke();
}
}  // namespace

void RobbyManager::Awake() { Engine::Time::SetTargetFrameRate(kTargetFrameRate); }

void RobbyManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::A)) ClickButtonNamed(kGemsButton);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::S)) ClickButtonNamed(kCoinsButton);
}

void SceneAutoTransition::Start() {
    Invoke(
        [this] {
            if (auto* transition = GetComponent<Engine::UI::SceneTransition>(); transition != nullptr) (void)transition->PerformTransition();
        },
        DelayTime);
}

void MySceneChanger::OnPointerClick(Engine::UI::PointerEventData& /*e*/) { Engine::SceneManager::LoadScene(SceneName); }

void MyAutoSceneChanger::Start() {
    Invoke([] { Engine::SceneManager::LoadScene(kAudioTestScene); }, 1.0f);
}

DontDestory::~DontDestory() {
    // A removed duplicate never became Instance, so its destruction must leave the kept copy's
    // pointer alone.
    if (Instance == this) Instance = nullptr;
}

void DontDestory::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

}  // namespace VeldmarkStudio::Brannock
