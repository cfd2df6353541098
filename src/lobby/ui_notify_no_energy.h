#pragma once
// The notice shown when energy is short at the start: Yes starts anyway with reduced health
// (no energy is spent), No only closes it.
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Text;
}

namespace VeldmarkStudio::Brannock {

class UINotifyNoEnergyView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Description;
    Engine::Event<> YesEvent;
    Engine::Event<> NoEvent;

    void ClickYes() { YesEvent.Invoke(); }
    void ClickNo() { NoEvent.Invoke(); }

protected:
    void Awake() override;
};

class UINotifyNoEnergyPresenter final : public Engine::Component {
public:
    static constexpr const char* kYesLog = "에너지 부족 시작";
    static constexpr const char* kNoLog = "에너지 부족 시작 안함";

    Engine::Ref<UINotifyNoEnergyView> View;

    void ClickYesListener();
    void ClickNoListener();

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
