/*
 * Builds the energy bar's widgets and copies the presenter's display values into them.
 * BuildEnergyView creates the panel, slider and texts and wires a view to them; once started, the
 * view calls Refresh every 0.33 s. It polls and receives no change events, so the text a widget
 * holds serves as the record of what was last shown.
 */
#include "economy/energy_view.h"

#include "economy/energy_presenter.h"
#include "economy/shop_look.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_builder.h"

namespace VeldmarkStudio::Brannock {

namespace {

// Two yoyo loops of 0.1 s scale the text up to `scale` and back again, 0.2 s in all, so it ends at
// the size it started from.
void Pulse(Engine::UI::Text& text, float scale) {
    Engine::Tween::Scale(text.transform(), scale, 0.1f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .SetLink(&text);
}

}  // namespace

EnergyView::EnergyView(const EnergyView& other)
    : Component(other), RechargeInfo(other.RechargeInfo), Progress(other.Progress), Time(other.Time),
      EnergySlider(other.EnergySlider), Presenter(other.Presenter) {}

void EnergyView::Start() { StartCoroutine(RefreshEvery(), "RefreshEvery"); }

Engine::Routine EnergyView::RefreshEvery() {
    while (true) {
        Refresh();
        co_await WFS;
    }
}

void EnergyView::Refresh() {
    EnergyPresenter* presenter = Presenter.get();
    if (presenter == nullptr) return;
    // The comparison and the pulse depend on the old text, so SetText comes last. The countdown
    // changes about once a second and gets a much weaker pulse than the recharge info, which
    // changes only with the recharge settings.
    if (Engine::UI::Text* time = Time.get(); time != nullptr && time->text() != presenter->RechargeTimeText()) {
        Pulse(*time, 1.05f);
        time->SetText(presenter->RechargeTimeText());
    }
    if (Engine::UI::Text* info = RechargeInfo.get(); info != nullptr && info->text() != presenter->RechargeInfoText()) {
        Pulse(*info, 1.5f);
        info->SetText(presenter->RechargeInfoText());
    }
    if (Engine::UI::Slider* slider = EnergySlider.get(); slider != nullptr) slider->SetValue(presenter->EnergySliderValue());
    if (Engine::UI::Text* progress = Progress.get(); progress != nullptr && progress->text() != presenter->ProgressText()) {
        progress->SetText(presenter->ProgressText());
    }
}

EnergyView* BuildEnergyView(Engine::Transform* parent, EnergyPresenter* presenter) {
    using namespace Engine::UI;
    using Engine::Vector2;
    // Comes first because the panel below is created with ShopLook's card sprite.
    ShopLook::EnsureSprites();
    Image* panel = CreateImage(parent, kEnergyViewName, RectSpec::At({0, 1}, {0, 1}, {24, -20}, {380, 92}), ShopLook::kCardSprite,
                               ShopLook::kPanel);
    Engine::Transform* root = panel->transform();
    Image* badge = CreateImage(root, "Energy Icon", RectSpec::At({0, 0.5f}, {0, 0.5f}, {12, 0}, {68, 68}), "UI/Knob",
                               ShopLook::kEnergy);
    CreateText(badge->transform(), "Bolt", RectSpec::Fill(), "E", 40, ShopLook::kInk);
    CreateText(root, "Energy Label", RectSpec::At({0, 1}, {0, 1}, {92, -8}, {120, 30}), "ENERGY", 20, ShopLook::kMuted,
               TextAnchor::MiddleLeft);
    Slider* slider = CreateSlider(root, kEnergySliderName, RectSpec::At({0, 0}, {0, 0}, {92, 14}, {190, 30}));
    slider->SetInteractable(false);
    slider->SetDraggable(false);
    // The bar only shows the value; a knob would hide the figures written on it.
    if (Engine::Transform* handle = slider->transform()->Find("Handle Slide Area"); handle != nullptr) handle->gameObject()->SetActive(false);
    // A child of the slider, so the figures lie over the bar. Like the other two texts it starts
    // empty and is filled by the first Refresh.
    Text* progress = CreateText(slider->transform(), kEnergyProgressName, RectSpec::Fill(), "", 22, ShopLook::kText);
    // The bar ends at 92 + 190 = 282 and the countdown starts at 380 - 12 - 82 = 286, so widening
    // either one makes them overlap.
    Text* time = CreateText(root, kEnergyTimeName, RectSpec::At({1, 0}, {1, 0}, {-12, 14}, {82, 30}), "", 24,
                            ShopLook::kText, TextAnchor::MiddleRight);
    Text* info = CreateText(root, kEnergyRechargeInfoName, RectSpec::At({1, 1}, {1, 1}, {-12, -8}, {120, 30}), "", 20,
                            ShopLook::kEnergy, TextAnchor::MiddleRight);

    auto* view = panel->gameObject()->AddComponent<EnergyView>();
    view->Presenter = presenter;
    view->EnergySlider = slider;
    view->Progress = progress;
    view->Time = time;
    view->RechargeInfo = info;
    return view;
}

}  // namespace VeldmarkStudio::Brannock
