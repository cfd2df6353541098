#pragma once
// Opens a popup from a template: every OpenPopup() copies the template onto the scene's canvas
// (on top of what is there), opens the copy and hands it back; the copy destroys itself once
// closed. Data written into the template just before the call (by a linker) is in the copy.
//
// The template is an object (usually kept inactive in the scene or in a template holder) or the
// name of a registered object template. The canvas is the one set, else the root canvas the
// opener itself sits under, else the object named "Canvas", else the first root canvas.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/canvas.h"
#include "platform/uikit/popup.h"

namespace Engine::UI {

class PopupOpener final : public Component {
public:
    PopupOpener() = default;
    PopupOpener(const PopupOpener& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] GameObject* popupTemplate() const { return template_.get(); }
    void SetTemplate(GameObject* popupTemplate) { template_ = popupTemplate; }
    [[nodiscard]] const std::string& templateName() const { return templateName_; }
    // A registered object template, used when no template object is set.
    void SetTemplateName(std::string_view name) { templateName_.assign(name); }
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    // The canvas the next popup goes on (nullptr when the scene has none).
    [[nodiscard]] Canvas* TargetCanvas() const;

    // Copies the template onto the canvas and opens it. Without a template or a canvas it logs
    // an error naming the opener and returns nullptr. A template without a Popup gets one.
    Popup* OpenPopup();
    // The popup made by the last OpenPopup(), while it exists.
    [[nodiscard]] Popup* lastPopup() const { return last_.get(); }

private:
    Ref<GameObject> template_;
    std::string templateName_;
    Ref<Canvas> canvas_;
    Ref<Popup> last_;
};

}  // namespace Engine::UI
