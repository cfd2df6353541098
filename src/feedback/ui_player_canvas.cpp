/*
 * Drives the player's health, ammunition and stamina bars from game events.
 * UIPlayerCanvasPresenter registers itself with WeaponSceneHooks in Awake, receives the gun's
 * record through SetModel and reads it again at each ammunition update. Health arrives through the
 * damaged event, or through direct setters when a value is to be imposed. A reload is shown by a
 * coroutine that fills the ammunition bar over time, and UIPlayerCanvasView handles only the
 * fading of the whole group. Most bar references are checked at use, so a missing bar is skipped.
 */
#include "feedback/ui_player_canvas.h"

#include "platform/bars/bars.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "player/gun_settings.h"

namespace VeldmarkStudio::Brannock::UI {

void UIPlayerCanvasView::Awake() {
    if (canvasGroup.get() == nullptr) canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
}

// Ends any fade still running, since two would both write the alpha, then jumps to the opposite
// end before fading. Showing a group that is already visible therefore restarts it from
// transparent.
void UIPlayerCanvasView::SetActivate(bool value) {
    Engine::UI::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) return;
    Engine::Tween::KillTweensOf(group);
    group->SetAlpha(value ? 0.0f : 1.0f);
    Engine::Tween::Fade(group, value ? 1.0f : 0.0f, kFadeSeconds).SetLink(this);
}

void UIPlayerCanvasPresenter::Awake() {
    // Before the player's gun is built, so the weapon factory hands this HUD its record.
    WeaponSceneHooks::PlayerCanvas = this;
}

void UIPlayerCanvasPresenter::OnDestroy() {
    // Clears the hook only while it still points here, so a presenter registered later keeps its
    // place.
    if (WeaponSceneHooks::PlayerCanvas == this) WeaponSceneHooks::PlayerCanvas = nullptr;
}

void UIPlayerCanvasPresenter::Start() {
    if (Engine::BarFollowObject* follow = AmmoBarFollowObject.get()) {
        ammoBarFilledRenderer = follow->GetComponent<Engine::BarFilledRenderer>();
    }
    // The normal colour is remembered before a refill turns the bar red, so that RechargeAmmo can
    // restore it.
    if (Engine::BarFilledRenderer* r = ammoBarFilledRenderer.get()) ammoBarColor = r->barColor();
}

void UIPlayerCanvasPresenter::FollowPlayer(Engine::GameObject* player) {
    for (Engine::BarFollowObject* f : {HP_BarFollowObject.get(), AmmoBarFollowObject.get(), StaminaBarFollowObject.get()}) {
        if (f != nullptr) f->SetFollowObject(player);
    }
}

void UIPlayerCanvasPresenter::SetActivate(bool value) {
    if (UIPlayerCanvasView* v = View.get()) v->SetActivate(value);
}

void UIPlayerCanvasPresenter::ConnectDemagedListener(IHaveHealth& haveHealth) {
    DamagedEvent& e = haveHealth.GetDamagedEvent();
    using Overload = void (UIPlayerCanvasPresenter::*)(int, Engine::Vector3, std::string, ProjectileSettings::GunType);
    // UpdateHP is overloaded, so the typed pointer selects the four-argument form. The same object
    // and method pair is what lets the listener be removed again.
    const Overload handler = &UIPlayerCanvasPresenter::UpdateHP;
    // A reconnection after a resurrection must not count each blow twice.
    e.RemoveListener(this, handler);
    e.AddListener(this, handler);
}

void UIPlayerCanvasPresenter::UpdateHP(int damage, Engine::Vector3 /*hit*/, std::string /*keyValue*/,
                                       ProjectileSettings::GunType /*gunType*/) {
    UpdateHP(-damage);
}

// Takes a signed change: a blow of 30 arrives as -30 and brings 20 health to 0, not -10.
// Immortality blocks gains here as well as losses, while UpdateCurrentHP and ResetHP ignore it.
void UIPlayerCanvasPresenter::UpdateHP(int value) {
    if (IsImmortal) return;
    Engine::Bar* bar = HP_Bar.get();
    if (bar == nullptr) return;
    const int next = bar->current() + value;
    bar->SetCurrent(next < 0 ? 0 : next);
}

void UIPlayerCanvasPresenter::UpdateCurrentHP(int value) {
    if (Engine::Bar* bar = HP_Bar.get()) bar->SetCurrent(value);
}

void UIPlayerCanvasPresenter::UpdateMaxHP(int value) {
    if (Engine::Bar* bar = HP_Bar.get()) bar->SetMaximum(value);
}

void UIPlayerCanvasPresenter::ResetHP() {
    if (Engine::Bar* bar = HP_Bar.get()) bar->SetCurrent(bar->maximum());
}

// Keeps the pointer, not a copy, so later updates see the record's current values; the record must
// outlive its use here. With null, the updates that read the model do nothing.
void UIPlayerCanvasPresenter::SetModel(GunSettings* workingRecord) { Model = workingRecord; }

void UIPlayerCanvasPresenter::UpdateAmmo() {
    if (Engine::Bar* bar = AmmoBar.get(); bar != nullptr && Model != nullptr) bar->SetCurrent(Model->CurrentAmmo());
}

void UIPlayerCanvasPresenter::UpdateMaxAmmo() {
    if (Engine::Bar* bar = AmmoBar.get(); bar != nullptr && Model != nullptr) bar->SetMaximum(Model->MaxAmmo());
}

void UIPlayerCanvasPresenter::ResetAmmo() {
    UpdateAmmo();
    UpdateMaxAmmo();
}

void UIPlayerCanvasPresenter::RechargeAmmoBasedOnReloadsTime() {
    if (Model == nullptr) return;
    RechargeAmmoBasedOnReloadsTime(Model->MaxAmmo(), Model->ReloadTime());
}

void UIPlayerCanvasPresenter::RechargeAmmoBasedOnReloadsTime(int totalAmmo, float reloadTime) {
    // A refill still running is stopped first, otherwise two coroutines would write different
    // counts to the same bar.
    StopCoroutine(rechargeAmmoRoutine);
    rechargeAmmoRoutine = StartCoroutine(RechargeAmmo(totalAmmo, reloadTime), "RechargeAmmo");
}

Engine::Routine UIPlayerCanvasPresenter::RechargeAmmo(int totalAmmo, float reloadTime) {
    // Ten cartridges and a 2.2 s reload give (2.2 - 0.2) / 10, or 0.2 s each. A reload of 0.2 s or
    // less gives a step of zero or below, which adds one cartridge per pass.
    const float step = totalAmmo > 0 ? (reloadTime - kRechargeLead) / static_cast<float>(totalAmmo) : 0.0f;
    int count = 0;
    float accumulated = 0.0f;
    if (Engine::BarFilledRenderer* r = ammoBarFilledRenderer.get()) r->SetBarColor(Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    for (;;) {
        accumulated += Engine::Time::deltaTime();
        // One cartridge a pass at most: a frame longer than a step does not skip ahead.
        if (accumulated >= step) {
            // Subtracting the step rather than zeroing carries the remainder over, so time from a
            // long frame is caught up on later passes.
            accumulated -= step;
            count += 1;
        }
        if (Engine::Bar* bar = AmmoBar.get()) bar->SetCurrent(count);
        if (count >= totalAmmo) {
            if (Engine::BarFilledRenderer* r = ammoBarFilledRenderer.get()) r->SetBarColor(ammoBarColor);
            co_return;
        }
        co_await WFE;
    }
}

void UIPlayerCanvasPresenter::UpdateStamina(int value) {
    if (Engine::Bar* bar = StaminaBar.get()) bar->SetCurrent(value);
}

// A new maximum also fills the bar, so a lower current value has to be sent afterwards through
// UpdateStamina.
void UIPlayerCanvasPresenter::UpdateMaxStamina(int maxValue) {
    if (Engine::Bar* bar = StaminaBar.get()) {
        bar->SetMaximum(maxValue);
        bar->SetCurrent(maxValue);
    }
}

}  // namespace VeldmarkStudio::Brannock::UI
