/*
 * Shows a one-line notice chosen by type and closes it again after a set time. A caller writes the
 * static NextType and then opens the template; on enabling, the presenter copies that type, looks
 * its text up in the model and puts it in the view. RegisterNotifyPopupTemplate builds the object
 * with its canvas group, popup, view and presenter already joined.
 */
#include "lobby/popups/ui_notify_popup.h"

#include "platform/runtime/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock {

// The order is binding: Description() uses the numeric value of Type as the index into this list.
UINotifyPopupModel::Data::Data()
    : Descriptions{"Not enough coin.",
                   "Not enough gem.",
                   "Not enough energy.",
                   "The research slot is maximum.",
                   "The research slot is full.\nAdd slots or wait for the research to finish.",
                   "Energy is full.",
                   "Ads are not ready or wifi cannot be connected."} {}

const std::string& UINotifyPopupModel::Description(Type type) const {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string kNone;
    const auto index = static_cast<std::int32_t>(type);
    // Values below 0 or from kTypeCount upwards give the empty text instead of reading outside the
    // list.
    return index >= 0 && index < kTypeCount ? data.Descriptions[static_cast<std::size_t>(index)] : kNone;
}

void UINotifyPopupPresenter::OnEnable() {
    // Copied, so a later change of NextType doesn't alter the type held by this notice.
    Type = NextType;
    if (UINotifyPopupView* view = View.get(); view != nullptr && view->Description.get() != nullptr) {
        view->Description->SetText(Model.Description(Type));
    }
    // The timer starts on enabling, and the Popup is looked up when it fires, so a presenter
    // without one simply stays open.
    Invoke(
        [this] {
            if (auto* popup = GetComponent<Engine::UI::Popup>()) popup->Close();
        },
        kShownSeconds);
}

void RegisterNotifyPopupTemplate(Engine::World& world) {
    // Both GlobalPopupManager and NotifyPopupController call this in Awake; whichever comes second
    // for a world finds the template and returns.
    if (world.FindTemplate(kNotifyPopupTemplate) != nullptr) return;
    world.RegisterTemplate({kNotifyPopupTemplate, [](Engine::Transform* parent) {
                                using Engine::UI::RectSpec;
                                Engine::GameObject* root = Engine::UI::CreateUiObject(kNotifyPopupTemplate, parent, RectSpec::Fill());
                                // If the root were active while being built, the presenter could
                                // be enabled before its View is set below and would find nowhere
                                // to write the text.
                                root->SetActive(false);  // wakes with its parts in place, when opened
                                root->AddComponent<Engine::UI::CanvasGroup>();
                                auto* popup = root->AddComponent<Engine::UI::Popup>();
                                popup->SetCloseOnBackdropClick(true);
                                Engine::UI::Image* panel = Engine::UI::CreateImage(root->transform(), "Panel",
                                                                                   RectSpec::At({0.5f, 0.5f}, {}, {720.0f, 170.0f}),
                                                                                   "UI/Panel", Engine::Color{0.1f, 0.11f, 0.15f, 0.96f});
                                auto* view = root->AddComponent<UINotifyPopupView>();
                                // Starts empty because the type isn't known yet; OnEnable fills it
                                // in.
                                view->Description = Engine::UI::CreateText(panel->transform(), "Description", RectSpec::Fill(24.0f), "",
                                                                           30, Engine::Color{1.0f, 0.93f, 0.75f, 1.0f});
                                root->AddComponent<UINotifyPopupPresenter>()->View = view;
                                return root;  // left asleep: the opener shows it
                            }});
}

}  // namespace VeldmarkStudio::Brannock
