/*
 * Collects one pick-up and carries it from the player's touch to its destruction. The manager
 * attaches GetItem, DeactiveHUD and GaineValue to the same events, and the flight, or a zero-delay
 * call when there is none, later runs GetItemComplete. Three separate flags make the collecting,
 * the payout and the completion each happen once, however often the events fire.
 */
#include "progression/item_controller.h"

#include "platform/audio/audio.h"
#include "platform/math/quaternion.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "player/aim/distance_check.h"
#include "progression/progression_hooks.h"
#include "progression/ui_item_bag.h"
#include "progression/ui_item_count.h"

namespace VeldmarkStudio::Brannock::Field {

// Tolerates an empty reference, which is normal here: the factory leaves an effect empty when its
// setting names no template.
void ItemController::SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.get()) o->SetActive(value);
}

void ItemController::GetItem() {
    if (collected_) return;
    collected_ = true;
    SetActive(MainEffect, false);
    SetActive(SubEffect, false);
    if (!GainEffectTemplate.empty()) {
        // The effect appears 2 units above the pick-up, so one lying at height 0.01 shows it at
        // 2.01. It is not made a child of the pick-up, which is destroyed soon after.
        const Engine::Vector3 at = transform()->position() + Engine::Vector3{0.0f, kGainEffectHeight, 0.0f};
        Engine::World& world = Engine::World::Current();
        if (const Engine::ObjectTemplate* t = world.FindTemplate(GainEffectTemplate)) {
            world.Instantiate(*t, at, Engine::Quaternion::Euler({-90.0f, 0.0f, 0.0f}));
        }
    }
    if (UI::MVP::UIItemCountPresent* counter = UI::MVP::UIItemCountPresent::Instance) counter->UpdateInfo();
    if (MoveToUITarget != nullptr) {
        MoveToUITarget->Move();
    } else {
        // Nothing to fly with: the pick-up ends where it lies, once its value is in the bag.
        Invoke([this] { GetItemComplete(); }, 0.0f);
    }
}

void ItemController::DeactiveHUD() { SetActiveHUD(false); }

void ItemController::GaineValue() {
    // Needs a flag of its own: GetItem runs earlier in the same event and has already set
    // collected_, so testing that here would block every payout.
    if (valueGiven_) return;
    valueGiven_ = true;
    UI::UIItemBagPresenter* bag = Engine::FindObjectOfType<UI::UIItemBagPresenter>();
    const Engine::Vector3 at = transform()->position();
    switch (Type) {
        case ItemSetting::FieldItem::Coin:
            if (bag != nullptr) bag->AddCoin(Value);
            Engine::Audio::FireCustomEvent("SFX_GetCoin", at);
            break;
        case ItemSetting::FieldItem::Exp:
            if (bag != nullptr) bag->AddXP(Value);
            Engine::Audio::FireCustomEvent("SFX_GetXP", at);
            break;
        case ItemSetting::FieldItem::Gem:
            if (bag != nullptr) bag->AddGem(Value);
            Engine::Audio::FireCustomEvent("SFX_GetCoin", at);
            break;
    }
}

void ItemController::GetItemComplete() {
    // The flight reports its arrival every frame while it is close: the first one counts.
    if (completed_ || gameObject()->IsDestroying()) return;
    completed_ = true;
    SetActive(Model, false);
    // Gems occupy no spawn point and get no listener from the manager. For the others the event
    // comes before Destroy, because the manager finds its list entry by comparing this transform.
    if (Type != ItemSetting::FieldItem::Gem) ItemDestoryEvent.Invoke(spawmTransform.get(), transform());
    Engine::Object::Destroy(gameObject());
}

// Shows the parts again but leaves the three flags alone, so a pick-up already collected stays
// collected.
void ItemController::Activate(Engine::Vector3 position) {
    transform()->SetPosition(position);
    SetActive(Model, true);
    SetActive(MainEffect, true);
    SetActive(SubEffect, true);
}

void ItemController::Deactivate() {
    SetActive(Model, false);
    SetActive(MainEffect, false);
    SetActive(SubEffect, false);
}

void ItemController::SetActiveHUD(bool value) { SetActive(HUDNaviElement, value); }

}  // namespace VeldmarkStudio::Brannock::Field
