#pragma once
// The game's own popup for panels opened once and then reused (the shops, the settings): a fade
// over a dark backdrop that lies directly behind it. MyPopupOpener makes the popup on its first
// opening and only shows it again afterwards.
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
namespace UI {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace UI
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class MyPopup final : public Engine::Component {
public:
    static constexpr const char* kBackdropTag = "PopupBackground";

    MyPopup() = default;
    MyPopup(const MyPopup& other)
        : Engine::Component(other), backgroundColor(other.backgroundColor), deactiveTime(other.deactiveTime), canvas(other.canvas) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Color backgroundColor{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f};
    float deactiveTime = 0.5f;
    Engine::Ref<Engine::UI::Canvas> canvas;

    void Open();
    void Close();
    [[nodiscard]] Engine::GameObject* Backdrop() const { return backdrop_.get(); }

protected:
    void Start() override;

private:
    Engine::UI::CanvasGroup* Group();
    void AddBackdrop();
    Engine::Ref<Engine::GameObject> backdrop_;
    Engine::Ref<Engine::UI::Image> backdropImage_;
    Engine::Ref<Engine::UI::CanvasGroup> group_;
};

class MyPopupOpener final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Template;  // an object to copy
    Engine::Ref<MyPopup> Instance;             // the popup made from it, reused
    Engine::Ref<Engine::UI::Canvas> canvas;

    // Makes the popup on the first call; shows and opens it on every call.
    void OpenPopup();

protected:
    void Start() override;
};

// The canvas popups and floating messages go on: "Canvas", else "Robby Canvas".
[[nodiscard]] Engine::UI::Canvas* FindPopupCanvas();

}  // namespace VeldmarkStudio::Brannock
