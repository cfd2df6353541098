#pragma once
// A popup panel: Open() shows it with a fade (and a slight grow) over a dark backdrop that covers
// the screen behind it and stops pointers from reaching what lies below; Close() fades both away
// and then hides the popup, or destroys it when it was made by a PopupOpener. The fades run on
// real time, so a popup that freezes the game (time scale 0) still animates. While closing the
// popup no longer responds, so a second tap on its button cannot fire twice. A popup that is
// shown by activating its object counts as open (without a fade in).
#include <cstdint>
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event.h"

namespace Engine::UI {

enum class PopupState : std::uint8_t { Closed, Opening, Open, Closing };

class Popup final : public Component {
public:
    Popup() = default;
    Popup(const Popup& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Raised when the opening fade has ended, and when the closing fade has ended (just before
    // the popup is hidden or destroyed).
    UiEvent<> onOpened{this};
    UiEvent<> onClosed{this};

    // Activates the popup and fades it in; does nothing while it is open or opening. Opening a
    // popup that is closing turns it round from where the fade is.
    void Open();
    // Fades it out; does nothing while it is closed or closing.
    void Close();

    [[nodiscard]] PopupState state() const { return state_; }
    // Opening or open.
    [[nodiscard]] bool isOpen() const { return state_ == PopupState::Opening || state_ == PopupState::Open; }

    [[nodiscard]] float fadeInDuration() const { return fadeIn_; }
    void SetFadeInDuration(float seconds) { fadeIn_ = seconds > 0.0f ? seconds : 0.0f; }
    [[nodiscard]] float fadeOutDuration() const { return fadeOut_; }
    void SetFadeOutDuration(float seconds) { fadeOut_ = seconds > 0.0f ? seconds : 0.0f; }
    // The backdrop's colour when fully shown (its alpha is how dark the screen behind gets).
    [[nodiscard]] Color backdropColor() const { return backdropColor_; }
    void SetBackdropColor(Color c) { backdropColor_ = c; }
    // The scale the popup grows from while it fades in (1: no grow).
    [[nodiscard]] float openScale() const { return openScale_; }
    void SetOpenScale(float s) { openScale_ = s; }
    // Destroy the popup (and its backdrop) once closed instead of hiding it.
    [[nodiscard]] bool destroyOnClose() const { return destroyOnClose_; }
    void SetDestroyOnClose(bool value) { destroyOnClose_ = value; }
    // A tap on the backdrop closes the popup.
    [[nodiscard]] bool closeOnBackdropClick() const { return closeOnBackdrop_; }
    void SetCloseOnBackdropClick(bool value) { closeOnBackdrop_ = value; }

    // The backdrop, once the popup has been opened (nullptr before).
    [[nodiscard]] Image* backdrop() const;
    [[nodiscard]] CanvasGroup* canvasGroup() const { return group_.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    CanvasGroup& Group();
    Image& Backdrop();
    void StopFades();
    void FinishOpen();
    void FinishClose();

    float fadeIn_ = 0.25f;
    float fadeOut_ = 0.2f;
    Color backdropColor_{0.04f, 0.04f, 0.04f, 0.6f};
    float openScale_ = 0.9f;
    bool destroyOnClose_ = false;
    bool closeOnBackdrop_ = false;

    PopupState state_ = PopupState::Closed;
    bool inOpen_ = false;
    Ref<CanvasGroup> group_;
    Ref<GameObject> backdrop_;
    Tween fade_;
    Tween grow_;
    Tween backdropFade_;
};

}  // namespace Engine::UI
