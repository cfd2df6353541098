/*
 * Shows a number that starts at a maximum and drops by one per update, with a bounce on each drop
 * and a fade for showing or hiding. The presenter keeps the numbers and passes text to the view,
 * and it works on without one. Callers reach it through Instance, which Awake claims and OnDestroy
 * releases. SetMaxCount comes first in a round, because UpdateInfo only subtracts from the current
 * count.
 */
#include "progression/ui_item_count.h"

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock::UI::MVP {

// Null until the first counter awakes and again once that counter is destroyed.
UIItemCountPresent* UIItemCountPresent::Instance = nullptr;

void UIItemCountView::Awake() {
    if (CanvasGroup.get() == nullptr) CanvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

void UIItemCountView::UpdateView(std::string_view text) {
    if (Engine::UI::Text* t = RemainCount.get()) t->SetText(text);
}

void UIItemCountView::BounceCount() {
    Engine::UI::Text* t = RemainCount.get();
    if (t == nullptr) return;
    Engine::Tween::KillTweensOf(t->transform());
    // The yoyo returns to the scale it started from, so a restart at 1.6 without this reset would
    // leave the text at 1.6.
    t->transform()->SetLocalScale(Engine::Vector3::one());
    Engine::Tween::Scale(t->transform(), kBounceScale, kBounceSeconds)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(2, Engine::LoopType::Yoyo);
}

void UIItemCountView::SetActivate(bool value) {
    Engine::UI::CanvasGroup* group = CanvasGroup.get();
    if (group == nullptr) return;
    Engine::Tween::KillTweensOf(group);
    // Each fade begins at the opposite end whatever the alpha was: showing jumps to 0 and rises to
    // 1.
    group->SetAlpha(value ? 0.0f : 1.0f);
    Engine::Tween::Fade(group, value ? 1.0f : 0.0f, kFadeSeconds);
}

void UIItemCountPresent::Awake() {
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Only a root object can outlive its scene; a counter built under a canvas keeps its place
    // there and lives as long as that canvas.
    if (transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(gameObject());
    if (View.get() == nullptr) View = GetComponent<UIItemCountView>();
}

void UIItemCountPresent::OnDestroy() {
    // A duplicate being destroyed must not clear the surviving counter's entry.
    if (Instance == this) Instance = nullptr;
}

void UIItemCountPresent::SetMaxCount(int maxCount) {
    MaxCount = maxCount;
    // The round starts full: SetMaxCount(4) shows 4, and the next UpdateInfo shows 3.
    CurrentCount = maxCount;
    if (UIItemCountView* view = View.get()) view->UpdateView(std::to_string(MaxCount));
}

void UIItemCountPresent::UpdateInfo() {
    --CurrentCount;
    if (UIItemCountView* view = View.get()) {
        view->UpdateView(std::to_string(CurrentCount));
        view->BounceCount();
    }
}

void UIItemCountPresent::SetActivate(bool value) {
    if (UIItemCountView* view = View.get()) view->SetActivate(value);
}

}  // namespace VeldmarkStudio::Brannock::UI::MVP
