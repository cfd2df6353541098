/*
 * Presents the wave counter in two layers: the presenter keeps the figures and turns them into
 * text, and the view writes that text and runs the tweens. ShowWave() starts a wave by storing its
 * total and round. Later single-count updates work from the stored total, so they depend on that
 * call having come first.
 */
#include "feedback/ui_wave_count.h"

#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock::UI::MVP {

void UIWaveCountView::Awake() {
    // An assigned group is kept. The copy constructor leaves canvasGroup out, so a clone finds the
    // one on its own object here.
    if (canvasGroup.get() == nullptr) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

void UIWaveCountView::UpdateView(const std::string& count, const std::string& remainCount) {
    if (Engine::UI::Text* t = Count.get()) t->SetText(count);
    if (Engine::UI::Text* t = RemainCount.get()) t->SetText(remainCount);
}

void UIWaveCountView::WaveCount(int count) {
    if (Engine::UI::Text* t = Title.get()) t->SetText("ROUND " + std::to_string(count));
}

void UIWaveCountView::BounceCount() {
    Engine::UI::Text* t = RemainCount.get();
    if (t == nullptr) return;
    Engine::Transform* tr = t->transform();
    // A kill during a bounce would otherwise start from a half-grown scale, and the yoyo would
    // return to that size instead of 1.
    Engine::Tween::KillTweensOf(tr);
    tr->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Tween::Scale(tr, kBounceScale, kBounceSeconds).SetEase(Engine::Ease::InOutSine).SetLoops(2, Engine::LoopType::Yoyo).SetLink(this);
}

void UIWaveCountView::SetActivate(bool value) {
    Engine::UI::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) return;
    Engine::Tween::KillTweensOf(group);
    // The fade starts from the opposite end, so it runs its full range even when it cuts off
    // another one.
    group->SetAlpha(value ? 0.0f : 1.0f);
    Engine::Tween::Fade(group, value ? 1.0f : 0.0f, kFadeSeconds).SetLink(this);
}

void UIWaveCountPresent::UpdateInfo(int currentCount, int maxCount, int round) {
    CurrentCount = currentCount;
    MaxCount = maxCount;
    remianCount = maxCount - currentCount;
    if (UIWaveCountView* v = View.get()) {
        v->UpdateView(std::to_string(currentCount) + "/" + std::to_string(maxCount), std::to_string(maxCount));
        v->WaveCount(round);
    }
}

void UIWaveCountPresent::UpdateInfo(int currentCount) {
    CurrentCount = currentCount;
    // With MaxCount 10 and 3 dead, the texts read "3/10" and "7".
    remianCount = MaxCount - currentCount;
    if (UIWaveCountView* v = View.get()) {
        v->UpdateView(std::to_string(currentCount) + "/" + std::to_string(MaxCount), std::to_string(remianCount));
        v->BounceCount();
    }
}

void UIWaveCountPresent::ShowWave(int dead, int total, int wave) {
    UpdateInfo(dead, total, wave);
    // Fading in a panel already shown would drop its alpha to 0 first and make it blink.
    if (!shown_) SetActivate(true);
}

void UIWaveCountPresent::SetActivate(bool value) {
    shown_ = value;
    if (UIWaveCountView* v = View.get()) v->SetActivate(value);
}

}  // namespace VeldmarkStudio::Brannock::UI::MVP
