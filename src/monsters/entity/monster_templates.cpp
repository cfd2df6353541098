/*
 * Registers a body-building callback under each record's template name and, when one runs,
 * assembles a complete monster. The root gets the capsule, kinematic body, agent and Monster
 * component; its first child carries the mesh, animator, gait and outline. The stage's
 * DecorateTemplate hook then adds to that body, and the hit feedback follows it. The kind's
 * material is made at registration and only copied afterwards, while the animator controller is
 * one object shared by the bodies.
 */
#include "monsters/entity/monster_templates.h"

#include <string>

#include "feedback/blinks.h"
#include "feedback/stage_feedback.h"
#include "monsters/entity/animation_event.h"
#include "monsters/entity/monster.h"
#include "monsters/entity/monster_gait.h"
#include "monsters/entity/outline_color.h"
#include "monsters/monster_module_makers.h"
#include "monsters/monster_settings.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/graphics/graphics.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

// Built on the first call and handed out as const, so no body can alter the states the others
// play. Idle loops until a trigger fires, and Attack and Jump each return to it when their clip
// ends. MonsterGait looks up "Attack" and "Jump" by name in layer 0, so renaming either state here
// would silently cost the gait that pose.
std::shared_ptr<const Engine::AnimatorController> ZombieAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        Engine::AnimatorControllerBuilder b("Zombie");
        // The attack multiplier starts at 1, which leaves the strike at its normal speed until
        // something sets it.
        b.Float("Speed").Float("MultiplyValueForAttack", 1.0f).Trigger("Attack").Trigger("Jump");
        b.Layer("Base Layer");
        b.State("Idle", 1.0f).Loop().Default();
        b.Transition("Attack").When("Attack");
        b.Transition("Jump").When("Jump");
        // The blow lands at the slam, a little past half of the clip.
        b.State("Attack", 1.0f).SpeedParameter("MultiplyValueForAttack").Event(0.55f, std::string(AnimationEvent::kAttackEnd));
        b.Transition("Idle").ExitTime(1.0f);
        b.State("Jump", 0.6f);
        b.Transition("Idle").ExitTime(1.0f);
        return b.Build();
    }();
    return controller;
}

namespace {

constexpr const char* kShadowTemplate = "BlobShadowProjector";

Engine::GameObject* BuildMonster(const std::string& templateName, int id, Engine::MaterialPtr material,
                                 Engine::Transform* parent) {
    const Engine::BodySpec look = Engine::BodyBuilder::MonsterLook(id);
    Engine::GameObject* root = Engine::GameObject::Create(templateName, parent);
    root->SetLayer(Engine::Layers::Monster);
    auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
    // Build scales the whole width, belly adds up to 40 percent per unit, and 0.1 is a fixed
    // margin. With build 1 and belly 0.5 this gives 0.3 * 1.2 + 0.1 = 0.46, and the agent below
    // gets 0.56.
    const float radius = 0.3f * look.build * (1.0f + look.belly * 0.4f) + 0.1f;
    capsule->SetRadius(radius);
    capsule->SetHeight(look.height);
    // Centred at half the height, so the capsule stands on the root's origin instead of sinking
    // halfway through it.
    capsule->SetCenter(Engine::Vector3(0.0f, look.height * 0.5f, 0.0f));
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // Kinematic and without gravity, so forces do not move the standing monster and compete with
    // its navigation agent.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* agent = root->AddComponent<Engine::NavMeshAgent>();
    agent->SetRadius(radius + 0.1f);
    agent->SetAcceleration(30.0f);
    root->AddComponent<Monster>();

    // The callback and AddHitFeedback reach this body as GetChild(0), so nothing may be parented
    // to the root ahead of it.
    Engine::BodyRig rig = Engine::BodyBuilder::Build(look, "Body", root->transform(), material);
    Engine::GameObject* animated = rig.root;
    animated->AddComponent<Engine::Animator>(ZombieAnimatorController());
    animated->AddComponent<AnimationEvent>();
    // The gait's Awake fetches the animator from this object and the agent from its parents, so
    // both are added before it.
    animated->AddComponent<MonsterGait>(GaitStyle::For(id));
    // The same material instance the mesh was built with, so a colour set on it shows on this body
    // alone.
    animated->AddComponent<OutlineColor>(material);
    // The parts are hit through the root's capsule; they stay on the monster's layer.
    root->transform()->ForEachDepthFirst([](Engine::Transform& t) { t.gameObject()->SetLayer(Engine::Layers::Monster); });

    return root;
}

// Last, so the numbers hear a hit after the health and the death have judged it; the blink
// paints the whole body with a hot copy of its own material for a moment.
void AddHitFeedback(Engine::GameObject& root) {
    // The numbers need no mesh, so they are added before the early returns; a body without a
    // child, renderer or material just goes without the blink.
    AddDamageNumbers(root);
    if (root.transform()->childCount() == 0) return;
    Engine::GameObject* body = root.transform()->GetChild(0)->gameObject();
    const auto* renderer = body->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (renderer == nullptr || renderer->sharedMaterial() == nullptr) return;
    auto* blink = body->AddComponent<PropBlink>();
    blink->defaultMaterial = renderer->sharedMaterialPtr();
    // Copied once while the body is built, so a hit has no material to create.
    blink->damagedMaterial = Engine::Material::Copy(*renderer->sharedMaterial());
    blink->damagedMaterial->SetColor(Engine::Color{1.0f, 0.45f, 0.38f, 1.0f});
}

void RegisterShadow(Engine::World& world) {
    // Makes repeated registration harmless: the first template under this name stays.
    if (world.FindTemplate(kShadowTemplate) != nullptr) return;
    world.RegisterTemplate({kShadowTemplate, [](Engine::Transform* parent) {
                                Engine::GameObject* shadow = Engine::GameObject::Create(kShadowTemplate, parent);
                                auto* projector = shadow->AddComponent<Engine::LightProjector>(Engine::LightProjector::Mode::Shadow, 0.7f);
                                projector->SetClipPlanes(0.0f, 8.0f);
                                // Pitched a quarter turn so the projection runs vertically, with
                                // the clip planes above limiting it to 8 units.
                                shadow->transform()->SetLocalEulerAngles(Engine::Vector3(90.0f, 0.0f, 0.0f));
                                return shadow;
                            }});
}

}  // namespace

// Records without a template name are passed over, and a name already known to the world is not
// registered again. When two records share a name, the first one decides the look, gait, outline
// width and settings for both.
void RegisterMonsterTemplates(Engine::World& world, std::span<MonsterSettings* const> records) {
    RegisterShadow(world);
    for (MonsterSettings* record : records) {
        if (record == nullptr || record->_modelTemplate.empty()) continue;
        if (world.FindTemplate(record->_modelTemplate) != nullptr) continue;
        const std::string name = record->_modelTemplate;
        const int id = static_cast<int>(record->MonsterId());
        Engine::MaterialPtr material = Engine::Material::Create(name, Engine::Color::white(), Engine::ShaderKind::Toon);
        // Ids from 1000 up get the thicker outline: 8 gives 0.035, 1004 gives 0.05. MonsterGait's
        // default style splits the kinds at the same id.
        material->SetFloat("_Outline", id >= 1000 ? 0.05f : 0.035f);
        MonsterSettings* const settings = record;
        // The lambda outlives this loop, so the name, id and material handle are captured by
        // value. The settings are held as a plain pointer, so the record must live as long as
        // bodies can be built from the template.
        world.RegisterTemplate({name, [name, id, material, settings](Engine::Transform* parent) {
                                    // Every body paints itself with its own copy: the outline shows
                                    // that monster's level, and one kind's monsters of different
                                    // rounds stand side by side. The copy is made once per body
                                    // (a pooled body keeps it), never per frame.
                                    Engine::GameObject* root = BuildMonster(name, id, Engine::Material::Copy(*material), parent);
                                    // Looked up at each build, not at registration, so a hook set
                                    // later still reaches the bodies built after it.
                                    MonsterModuleMakers& makers = MonsterModuleMakers::Current();
                                    if (makers.DecorateTemplate) {
                                        makers.DecorateTemplate(*root, Engine::BodyBuilder::FindRig(*root->transform()->GetChild(0)->gameObject()),
                                                                *settings);
                                    }
                                    AddHitFeedback(*root);
                                    return root;
                                }});
    }
}

}  // namespace VeldmarkStudio::Brannock
