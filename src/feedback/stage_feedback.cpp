/*
 * Assembles the objects that show combat feedback in a stage and returns pointers to the parts
 * that callers drive later. BuildStageFeedback makes the pool of damage numbers and the fog as
 * objects of their own, while the pulses and message labels become children of the given canvas.
 * The images and labels start disabled, so nothing of them is drawn until an effect or message
 * enables its own. AddDamageNumbers is a separate step, run for each object whose hits should show
 * numbers.
 */
#include "feedback/stage_feedback.h"

#include <string>

#include "feedback/all_text_damage_manager.h"
#include "feedback/fog_controller.h"
#include "feedback/screen_effects.h"
#include "feedback/text_damage_bridge.h"
#include "feedback/text_message.h"
#include "platform/damagetext/damage_text.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"

namespace VeldmarkStudio::Brannock {

namespace {

namespace U = Engine::UI;
using Engine::Color;

// A screen-sized plain image, hidden until its pulse shows it; pointers pass through it.
template <class Effect>
Effect* BuildScreen(Engine::Transform* parent, const char* name, Color color) {
    U::Image* image = U::CreateImage(parent, name, U::RectSpec::Fill(), "", color);
    image->SetRaycastTarget(false);
    image->SetEnabled(false);
    auto* effect = image->gameObject()->template AddComponent<Effect>();
    effect->Screen = image;
    effect->Color = color;
    return effect;
}

}  // namespace

void RegisterTextDamageTemplate(Engine::World& world) {
    // A name already registered is left as it is, so BuildDamageNumbers can run again in the same
    // world.
    if (world.FindTemplate(AllTextDamageManager::kTemplateName) != nullptr) return;
    world.RegisterTemplate({std::string(AllTextDamageManager::kTemplateName), [](Engine::Transform* parent) {
                                Engine::GameObject* o = Engine::GameObject::Create("TextDamageUI", parent);
                                auto* manager = o->AddComponent<Engine::DamageTextManager>();
                                // Handing the manager over here spares the initializer's Start a
                                // component lookup; that Start then gives the manager its camera.
                                o->AddComponent<TextDamageManagerInitializer>()->manager = manager;
                                return o;
                            }});
}

AllTextDamageManager* BuildDamageNumbers() {
    RegisterTextDamageTemplate(Engine::World::Current());
    Engine::GameObject* pool = Engine::GameObject::Create("AllTextDamageManager");
    return pool->AddComponent<AllTextDamageManager>();
}

StageFeedbackParts BuildStageFeedback(U::Canvas& canvas) {
    StageFeedbackParts parts;
    parts.damageNumbers = BuildDamageNumbers();

    Engine::Transform* root = canvas.transform();
    // The pulses lie under the messages, and both under whatever the stage puts on top later.
    parts.damage = BuildScreen<UI::DamageEffect>(root, "DamageEffect", Color(0.85f, 0.05f, 0.05f, 0.0f));
    parts.heal = BuildScreen<UI::HealEffect>(root, "HealEffect", Color(0.2f, 0.95f, 0.35f, 0.0f));
    parts.gainItem = BuildScreen<UI::GainItemEffect>(root, "GainItemEffect", Color(1.0f, 0.9f, 0.3f, 0.0f));
    parts.flash = BuildScreen<UI::FlashEffect>(root, "FlashEffect", Color(1.0f, 0.96f, 0.85f, 0.18f));

    Engine::GameObject* messages = U::CreateUiObject("TextMessages", root, U::RectSpec::At({0.5f, 0.62f}, {}, {10, 10}));
    parts.messages = messages->AddComponent<UI::TextMessageManager>();
    for (int i = 0; i < kTextMessageLabels; ++i) {
        U::Text* label = U::CreateText(messages->transform(), "TextMessage " + std::to_string(i), U::RectSpec::At({0.5f, 0.5f}, {}, {640, 150}),
                                       "", 115, Color::white());
        label->SetRaycastTarget(false);
        label->SetWrap(false);
        // TextMessage::Show never enables its label; TextMessageManager does so through ForceStop
        // just before each message.
        label->SetEnabled(false);
        auto* message = label->gameObject()->AddComponent<UI::TextMessage>();
        message->text = label;
        // List order is the order of use, but the index advances before it is read, so the first
        // message takes label 1, then 2, 3 and 0.
        parts.messages->TextMessageList.emplace_back(message);
    }

    Engine::GameObject* fog = Engine::GameObject::Create("FogController");
    parts.fog = fog->AddComponent<FogController>();
    parts.fog->DencityList = {0.0f, 0.035f};
    return parts;
}

// Safe to repeat in the sense that an object keeps one bridge: a second call returns the existing
// one and leaves its ServesStage unchanged.
TextDamageBridge* AddDamageNumbers(Engine::GameObject& owner, bool servesStage) {
    if (auto* existing = owner.GetComponent<TextDamageBridge>()) return existing;
    owner.AddComponent<HaveTextDamage>();
    auto* bridge = owner.AddComponent<TextDamageBridge>();
    // The flag is still false when the component is added, so registration as the player's numbers
    // comes from this setter rather than from Awake.
    if (servesStage) bridge->SetServesStage(true);
    return bridge;
}

}  // namespace VeldmarkStudio::Brannock
