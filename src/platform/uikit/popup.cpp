/*
 * Takes a popup through closed, opening, open and closing with three tweens: the group's alpha,
 * the popup's scale and the backdrop's colour. Open() activates the object, puts the backdrop
 * behind it and starts the tweens, and the end of the alpha fade calls FinishOpen(). Close() fades
 * back and ends in FinishClose(), which hides or destroys the object. The state decides which
 * calls take effect, and OnEnable() and OnDisable() keep it in step when the object is switched
 * from outside.
 */
#include "platform/uikit/popup.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace Engine::UI {

// The copy takes listeners and settings but starts closed, without a backdrop, group reference or
// tweens. A shared backdrop would be destroyed by whichever popup went first.
Popup::Popup(const Popup& other)
    : Component(other),
      onOpened(other.onOpened, this),
      onClosed(other.onClosed, this),
      fadeIn_(other.fadeIn_),
      fadeOut_(other.fadeOut_),
      backdropColor_(other.backdropColor_),
      openScale_(other.openScale_),
      destroyOnClose_(other.destroyOnClose_),
      closeOnBackdrop_(other.closeOnBackdrop_) {}

void Popup::Awake() { Group(); }

void Popup::OnEnable() {
    // Open() sets this flag around its SetActive(true), because it chooses the starting alpha,
    // scale and colour itself.
    if (inOpen_) return;
    // Shown by activating its object rather than through Open(): it is up, at once and whole,
    // and Close() must be able to take it down.
    StopFades();
    state_ = PopupState::Open;
    CanvasGroup& g = Group();
    g.SetAlpha(1.0f);
    g.SetInteractable(true);
    g.SetBlocksRaycasts(true);
    transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    Backdrop().SetColor(backdropColor_);
}

// Reuses a CanvasGroup already on the object and adds one only when there is none; the result is
// remembered for later calls.
CanvasGroup& Popup::Group() {
    if (CanvasGroup* g = group_.get()) return *g;
    CanvasGroup* g = GetComponent<CanvasGroup>();
    if (g == nullptr) g = gameObject()->AddComponent<CanvasGroup>();
    group_ = g;
    return *g;
}

Image* Popup::backdrop() const {
    GameObject* b = backdrop_.get();
    return b != nullptr ? b->GetComponent<Image>() : nullptr;
}

// Returns the backdrop ready to show. It is a sibling of the popup, made on first use or again
// when the old one is going, and it follows the popup to a new parent.
Image& Popup::Backdrop() {
    Transform* parent = transform()->parent();
    GameObject* b = backdrop_.get();
    if (b == nullptr || b->IsDestroying()) {
        b = CreateUiObject(gameObject()->name() + " Backdrop", parent, RectSpec::Fill());
        Color clear = backdropColor_;
        clear.a = 0.0f;
        b->AddComponent<Image>("", clear);
        // Pointers stop on the backdrop whether or not it closes the popup: nothing behind a
        // popup is reachable while it is up.
        EventTrigger* trigger = b->AddComponent<EventTrigger>();
        trigger->Add(EventTriggerType::PointerClick, [this](PointerEventData&) {
            if (closeOnBackdrop_) Close();
        });
        backdrop_ = b;
    } else if (b->transform()->parent() != parent) {
        b->transform()->SetParent(parent, false);
    }
    b->SetActive(true);
    // Directly behind the popup, over everything that was there before it.
    const int mine = transform()->GetSiblingIndex();
    const int theirs = b->transform()->GetSiblingIndex();
    // With the popup at 4, a backdrop at 1 goes to 3, since taking it out from below moves the
    // popup down by one. A backdrop at 6 goes to 4 and pushes the popup to 5.
    b->transform()->SetSiblingIndex(theirs < mine ? mine - 1 : mine);
    return *b->GetComponent<Image>();
}

void Popup::StopFades() {
    fade_.Kill();
    grow_.Kill();
    backdropFade_.Kill();
}

void Popup::Open() {
    if (isOpen()) return;
    // Read before the state changes below. Only a fully closed popup gets the starting values; one
    // caught closing at alpha 0.4 fades back up from 0.4.
    const bool wasClosed = state_ == PopupState::Closed;
    inOpen_ = true;
    gameObject()->SetActive(true);
    inOpen_ = false;
    StopFades();
    state_ = PopupState::Opening;
    CanvasGroup& g = Group();
    g.SetInteractable(true);
    g.SetBlocksRaycasts(true);
    Image& back = Backdrop();
    if (wasClosed) {
        g.SetAlpha(0.0f);
        transform()->SetLocalScale(Vector3(openScale_, openScale_, 1.0f));
        back.SetAlpha(0.0f);
    }
    fade_ = Tween::Fade(&g, 1.0f, fadeIn_).SetEase(Ease::OutQuad).SetUpdate(true).SetLink(this).OnComplete([this] { FinishOpen(); });
    grow_ = Tween::Scale(transform(), Vector3(1.0f, 1.0f, 1.0f), fadeIn_).SetEase(Ease::OutBack).SetUpdate(true).SetLink(this);
    backdropFade_ = Tween::ColorTo(&back, backdropColor_, fadeIn_).SetUpdate(true).SetLink(this);
}

void Popup::FinishOpen() {
    state_ = PopupState::Open;
    onOpened.Invoke();
}

void Popup::Close() {
    if (!isOpen()) return;
    StopFades();
    state_ = PopupState::Closing;
    CanvasGroup& g = Group();
    // Blocking of raycasts is left as it is, so the fading popup still covers what lies behind it.
    g.SetInteractable(false);
    fade_ = Tween::Fade(&g, 0.0f, fadeOut_).SetEase(Ease::InQuad).SetUpdate(true).SetLink(this).OnComplete([this] { FinishClose(); });
    if (Image* back = backdrop()) backdropFade_ = Tween::Fade(back, 0.0f, fadeOut_).SetUpdate(true).SetLink(this);
}

void Popup::FinishClose() {
    state_ = PopupState::Closed;
    if (GameObject* b = backdrop_.get()) b->SetActive(false);
    // The state is already Closed here, so a listener's call to Open() gets through, and the check
    // below then leaves the popup up.
    onClosed.Invoke();
    // A listener may have opened it again.
    if (state_ != PopupState::Closed) return;
    if (destroyOnClose_) {
        Object::Destroy(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

void Popup::OnDisable() {
    // Hidden from outside (or by FinishClose): whatever fade was running is over.
    StopFades();
    // No event is raised on this path: a popup hidden from outside before its fade has ended never
    // reports onClosed.
    state_ = PopupState::Closed;
    if (GameObject* b = backdrop_.get()) b->SetActive(false);
}

// The backdrop is a sibling, not a child, so it would stay behind when the popup goes.
void Popup::OnDestroy() {
    if (GameObject* b = backdrop_.get()) Object::Destroy(b);
}

}  // namespace Engine::UI
