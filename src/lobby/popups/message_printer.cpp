/*
 * Shows short floating messages and fades a panel's canvas group. A printer copies its template
 * under the popup canvas, sets the text and chains fade in, wait, fade out and removal.
 * InfomationPopupController changes alpha alone, so its object stays active.
 */
#include "lobby/popups/message_printer.h"

#include "lobby/popups/my_popup.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void MessagePrinter::Start() {
    if (canvas.get() == nullptr) canvas = FindPopupCanvas();
}

Engine::GameObject* MessagePrinter::OpenPopupAndReturn() {
    const Engine::GameObject* original = messageTemplate.get();
    // Looked up here as well as in Start, so a message can be opened before Start has run or after
    // the canvas has gone.
    if (canvas.get() == nullptr) canvas = FindPopupCanvas();
    if (original == nullptr || canvas.get() == nullptr) return nullptr;
    Engine::GameObject* message = Engine::World::Current().Instantiate(*original, canvas->transform());
    if (message == nullptr) return nullptr;
    message->SetActive(true);
    message->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::UI::Text* text = message->GetComponent<Engine::UI::Text>();
    if (text == nullptr) text = message->GetComponentInChildren<Engine::UI::Text>();
    if (text == nullptr) return message;
    text->SetText(Message);
    text->SetAlpha(0.0f);
    // Copied so the callbacks don't reach back into the printer, which may be gone before the
    // message is. With the default of 3 the message lasts about 0.2 + 3 + 0.2 = 3.4 seconds.
    const float stay = duration;
    Engine::Tween::Fade(text, 1.0f, 0.2f).SetLink(text).OnComplete([text, stay, message] {
        Engine::Tween::DelayedCall(stay, [text, message] {
            Engine::Tween::Fade(text, 0.0f, 0.2f).SetLink(text).OnComplete([message] { Engine::Object::Destroy(message); });
        }).SetLink(text);
    });
    return message;
}

void InfomationPopupController::Open() {
    if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) {
        // Stops a running Close fade, which would otherwise pull alpha the other way.
        Engine::Tween::KillTweensOf(group);
        Engine::Tween::Fade(group, 1.0f, 0.15f).SetLink(group);
    }
}

void InfomationPopupController::Close() {
    if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) {
        Engine::Tween::KillTweensOf(group);
        Engine::Tween::Fade(group, 0.0f, 0.15f).SetLink(group);
    }
}

}  // namespace VeldmarkStudio::Brannock
