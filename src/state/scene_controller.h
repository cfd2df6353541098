#pragma once
// Changes scenes through a short loading scene, behind a cover that fades out and in. Every copy
// is kept across scene loads and the last one made answers as `instance`. A load asked for while
// another is under way is refused (and logged), so a double tap never stacks two loads.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace VeldmarkStudio::Brannock {

class SceneController final : public Engine::Component {
public:
    enum class State : int { CallLoadingScene = 0, CallNextScene = 1 };
    enum class Fade : int { In = 0, Out = 1 };

    static inline SceneController* instance = nullptr;

    static constexpr const char* kRefusedLog = "씬이 완전히 로드 되지 않았습니다. 로드가 완전히 끝난 후 다시 호출해 주세요.";
    static constexpr const char* kLoadingStepLog = "[LoadingStepThree] delayTime = ";

    float FadeDuration = 1.0f;
    float LoadingDuration = 0.2f;

    SceneController() = default;
    ~SceneController() override;

    [[nodiscard]] const std::string& loadingScene() const { return _loadingScene; }
    void SetLoadingScene(std::string_view name) { _loadingScene.assign(name); }
    [[nodiscard]] bool isDone() const { return _isDone; }
    [[nodiscard]] Engine::Event<>& loadCompleteEvent() { return _loadCompleteEvent; }
    [[nodiscard]] Engine::Event<int>& loadingStepCompleteEvent() { return loadingStepCompleteEvent_; }
    [[nodiscard]] const std::string& NextScene() const { return nextScene; }
    // The fade cover (the first canvas group among the children), while it exists.
    [[nodiscard]] Engine::UI::CanvasGroup* Cover() const { return canvasGroup.get(); }

    // Loads `name` through the loading scene with fades; refused while a load is under way.
    void Load(std::string_view name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine FadeThenLoad(std::string scene, State step, bool fadeOutFirst, float waitFirst);
    Engine::Routine ShowLoadingThenLoadNext();
    void OnLoadingStep(int step);
    void FadeTo(Fade fade);

    std::string _loadingScene = "0.LoadingScene";
    bool _isDone = true;
    Engine::Event<> _loadCompleteEvent;
    Engine::RoutineHandle loadRoutine;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    std::string nextScene;
    Engine::Event<int> loadingStepCompleteEvent_;
};

}  // namespace VeldmarkStudio::Brannock
