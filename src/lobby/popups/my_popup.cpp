/*
 * Opens and closes reusable popups that fade over a dark backdrop. MyPopupOpener makes the popup
 * on its first call, keeps it in Instance and calls Open on it. Open activates the object, places
 * the backdrop behind it and starts the fades; Close fades both out and deactivates them after
 * deactiveTime, so the next opening finds the same objects. The backdrop is looked up by tag, so
 * popups can share one.
 */
#include "lobby/popups/my_popup.h"

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace VeldmarkStudio::Brannock {

// An object named "Canvas" without a Canvas component also falls through to the second name.
// Returns null when neither name gives one.
Engine::UI::Canvas* FindPopupCanvas() {
    Engine::UI::Canvas* found = nullptr;
    if (Engine::GameObject* o = Engine::GameObject::Find("Canvas")) found = o->GetComponent<Engine::UI::Canvas>();
    if (found == nullptr) {
        if (Engine::GameObject* o = Engine::GameObject::Find("Robby Canvas")) found = o->GetComponent<Engine::UI::Canvas>();
    }
    return found;
}

void MyPopup::Start() { (void)Group(); }

// Finds or adds the canvas group on first use, so Open and Close don't depend on Start having run.
Engine::UI::CanvasGroup* MyPopup::Group() {
    if (group_.get() == nullptr) {
        Engine::UI::CanvasGroup* g = GetComponent<Engine::UI::CanvasGroup>();
        group_ = g != nullptr ? g : gameObject()->AddComponent<Engine::UI::CanvasGroup>();
    }
    return group_.get();
}

void MyPopup::AddBackdrop() {
    // Another popup may already have made the backdrop; the tag finds it, and a new one is built
    // just when that fails.
    if (backdrop_.get() == nullptr) backdrop_ = Engine::GameObject::FindWithTag(kBackdropTag);
    Engine::UI::Canvas* host = canvas.get() != nullptr ? canvas.get() : FindPopupCanvas();
    if (backdrop_.get() == nullptr) {
        // Without a canvas the backdrop goes beside the popup, under the same parent.
        Engine::Transform* parent = host != nullptr ? host->transform() : transform()->parent();
        Engine::UI::Image* image = Engine::UI::CreateImage(parent, kBackdropTag, Engine::UI::RectSpec::Fill(), "", backgroundColor);
        image->gameObject()->SetTag(kBackdropTag);
        image->SetAlpha(0.0f);
        Engine::Tween::ColorTo(image, backgroundColor, 0.4f).SetUpdate(true).SetLink(image);
        backdrop_ = image->gameObject();
        backdropImage_ = image;
    } else if (backdropImage_.get() == nullptr) {
        backdropImage_ = backdrop_->GetComponent<Engine::UI::Image>();
    }
    Engine::GameObject* backdrop = backdrop_.get();
    if (host != nullptr && backdrop->transform()->parent() != host->transform()) backdrop->transform()->SetParent(host->transform(), false);
    backdrop->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Directly behind the popup, whatever else the canvas holds.
    if (backdrop->transform()->parent() == transform()->parent()) {
        const int mine = transform()->GetSiblingIndex();
        const int its = backdrop->transform()->GetSiblingIndex();
        // Moving the backdrop shifts the siblings after its old place. With the popup at 5 and the
        // backdrop at 2, taking it out moves the popup to 4, so index 4 puts the backdrop right
        // before it. With the backdrop at 7 nothing before it shifts, and index 5 pushes the popup
        // to 6.
        backdrop->transform()->SetSiblingIndex(its < mine ? mine - 1 : mine);
    }
    backdrop->SetActive(true);
    if (Engine::UI::Image* image = backdropImage_.get()) {
        Engine::Tween::KillTweensOf(image);
        // Fades towards this popup's own backgroundColor, since a shared backdrop may still carry
        // another popup's colour or a half-finished fade.
        Engine::Tween::ColorTo(image, backgroundColor, 0.4f).SetUpdate(true).SetLink(image);
    }
}

void MyPopup::Open() {
    gameObject()->SetActive(true);
    AddBackdrop();
    Engine::UI::CanvasGroup* group = Group();
    Engine::Tween::KillTweensOf(group);
    Engine::Tween::Fade(group, 1.0f, 0.5f).SetUpdate(true).SetLink(group);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    // The opener makes its copy at zero scale; this is what brings it to full size.
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void MyPopup::Close() {
    Engine::UI::CanvasGroup* group = Group();
    Engine::Tween::KillTweensOf(group);
    // No second tap lands on a popup that is on its way out.
    group->SetInteractable(false);
    Engine::Tween::Fade(group, 0.0f, 0.15f).SetUpdate(true).SetLink(group);
    if (Engine::UI::Image* image = backdropImage_.get()) {
        Engine::Tween::KillTweensOf(image);
        // Keeps the colour and drops just the alpha, so the backdrop fades out without changing
        // tint.
        Engine::Color clear = backgroundColor;
        clear.a = 0.0f;
        Engine::Tween::ColorTo(image, clear, 0.2f).SetUpdate(true).SetLink(image);
    }
    // Deactivation waits for the fades: the default deactiveTime of 0.5 outlasts the popup's 0.15
    // and the backdrop's 0.2. A value under 0.2 would cut the backdrop's fade short.
    Engine::Tween::DelayedCall(deactiveTime, [this] {
        if (Engine::GameObject* backdrop = backdrop_.get()) backdrop->SetActive(false);
        gameObject()->SetActive(false);
    })
        .SetUpdate(true)
        .SetLink(this);
}

void MyPopupOpener::Start() {
    if (canvas.get() == nullptr) canvas = FindPopupCanvas();
}

void MyPopupOpener::OpenPopup() {
    // Also true when a popup made earlier has been destroyed, in which case a fresh copy is made.
    if (Instance.get() == nullptr) {
        Engine::GameObject* original = Template.get();
        if (original == nullptr) {
            Engine::Debug::LogError("popup opener \"" + gameObject()->name() + "\": no template to open; nothing opened");
            return;
        }
        if (canvas.get() == nullptr) canvas = FindPopupCanvas();
        Engine::Transform* parent = canvas.get() != nullptr ? canvas->transform() : nullptr;
        Engine::GameObject* copy = Engine::World::Current().Instantiate(*original, parent);
        if (copy == nullptr) return;
        // Keeps the new copy invisible until Open sets its scale back to one.
        copy->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
        MyPopup* popup = copy->GetComponent<MyPopup>();
        // A template without a MyPopup still works; the one added here uses the default colour and
        // timing.
        if (popup == nullptr) popup = copy->AddComponent<MyPopup>();
        Instance = popup;
    }
    Instance->Open();
}

}  // namespace VeldmarkStudio::Brannock
