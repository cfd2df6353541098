#pragma once
// A floating message: a copy of the message template fades in, stays `duration` seconds, fades
// out and is removed.
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
namespace UI {
class Canvas;
}
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MessagePrinter final : public Engine::Component {
public:
    std::string Message;
    float duration = 3.0f;
    Engine::Ref<Engine::GameObject> messageTemplate;  // carries a Text on itself or a child
    Engine::Ref<Engine::UI::Canvas> canvas;

    void OpenPopup() { (void)OpenPopupAndReturn(); }
    // The message object shown (nullptr without a template or a canvas).
    Engine::GameObject* OpenPopupAndReturn();

protected:
    void Start() override;
};

// Fades its own canvas group in and out (0.15 s).
class InfomationPopupController final : public Engine::Component {
public:
    void Open();
    void Close();
};

}  // namespace VeldmarkStudio::Brannock
