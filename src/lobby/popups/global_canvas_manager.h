#pragma once
// The canvas that is shown only in the lobby: it fades in (and takes input) when the lobby
// loads and fades out (letting input through) when any other scene does. One for the whole run.
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace VeldmarkStudio::Brannock {

class GlobalCanvasManager final : public Engine::Component {
public:
    static inline GlobalCanvasManager* Instance = nullptr;
    static constexpr const char* kLobbyScene = "1.Brannock-Robby";
    Engine::Ref<Engine::UI::CanvasGroup> RobbyOnlyCanvasGroup;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    Engine::ListenerId listener_ = 0;
    bool listening_ = false;
};

}  // namespace VeldmarkStudio::Brannock
