/*
 * Finds a canvas, copies the template onto it and opens the copy as a popup. OpenPopup() asks
 * TargetCanvas() anew on each call, prefers the template object to the template name, and keeps
 * the popup it made in last_ for lastPopup().
 */
#include "platform/uikit/popup_opener.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

// last_ is left out, because the copied opener has not opened anything itself.
PopupOpener::PopupOpener(const PopupOpener& other)
    : Component(other), template_(other.template_), templateName_(other.templateName_), canvas_(other.canvas_) {}

Canvas* PopupOpener::TargetCanvas() const {
    if (Canvas* c = canvas_.get()) return c;
    // The climb starts at the opener's own object and passes over canvases that are not root
    // canvases.
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return c;
    }
    if (GameObject* named = GameObject::Find("Canvas")) {
        if (Canvas* c = named->GetComponent<Canvas>()) return c;
    }
    if (const EventSystem* es = EventSystem::Current(); es != nullptr && !es->rootCanvases().empty()) return es->rootCanvases().front();
    return nullptr;
}

Popup* PopupOpener::OpenPopup() {
    Canvas* canvas = TargetCanvas();
    const GameObject* original = template_.get();
    if (canvas == nullptr || (original == nullptr && templateName_.empty())) {
        Debug::LogError("popup opener \"" + gameObject()->name() + "\": " + (canvas == nullptr ? "no canvas" : "no template") +
                        " to open a popup with; nothing opened");
        return nullptr;
    }
    World& world = World::Current();
    GameObject* copy = original != nullptr ? world.Instantiate(*original, canvas->transform())
                                           : world.Instantiate(templateName_, canvas->transform());
    if (copy == nullptr) return nullptr;  // the world has reported the unknown template
    copy->transform()->SetAsLastSibling();
    // A template that builds itself shown would count as open already: it is to fade in.
    copy->SetActive(false);
    Popup* popup = copy->GetComponent<Popup>();
    if (popup == nullptr) popup = copy->AddComponent<Popup>();
    // Each call makes a fresh copy, so closed ones would pile up on the canvas if they were only
    // hidden. This replaces whatever the template had set.
    popup->SetDestroyOnClose(true);
    popup->Open();
    last_ = popup;
    return popup;
}

}  // namespace Engine::UI
