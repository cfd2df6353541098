/*
 * Builds the ragdoll twin of a monster's body and wires the death components around it. One
 * transform list is made for the animated body and one for the ragdoll; the ragdoll's list is
 * shared by the pose copier, the float-up and the death component, so all three work on the same
 * bones.
 */
#include "monsters/health/death_parts.h"

#include "monsters/health/copy_componets.h"
#include "monsters/health/do_die.h"
#include "monsters/health/do_zero_gravity.h"
#include "monsters/health/health_bar.h"
#include "monsters/health/regdoll_builder.h"
#include "monsters/health/regdoll_controller.h"
#include "monsters/monster_settings.h"
#include "platform/graphics/body_builder.h"
#include "platform/graphics/renderers.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

const std::vector<std::string>& DefaultBloodingEffects() {
    static const std::vector<std::string> effects{"FX_BloodDrip", "FX_BloodSplash"};
    return effects;
}

void AddDeathParts(Engine::GameObject& monster, const Engine::BodyRig& body, const MonsterSettings& settings) {
    monster.AddComponent<HealthBar>();

    // Stays null when the body has no hips or the hips carry no mesh renderer; otherwise the
    // ragdoll wears the material of the animated body.
    Engine::MaterialPtr material;
    if (body.hips != nullptr) {
        if (auto* r = body.hips->gameObject()->GetComponent<Engine::MeshRenderer>()) material = r->sharedMaterialPtr();
    }
    const Engine::BodyRig regdoll = RegdollBuilder::Build(
        Engine::BodyBuilder::MonsterLook(static_cast<int>(settings.MonsterId())), "Regdoll", monster.transform(), material);

    // A missing root leaves its list null, and CopyComponets::Copy then does nothing.
    auto* animatedChilds = body.root != nullptr ? body.root->AddComponent<Common::ChildsTransform>() : nullptr;
    auto* regdollChilds = regdoll.root != nullptr ? regdoll.root->AddComponent<Common::ChildsTransform>() : nullptr;

    auto* copy = monster.AddComponent<CopyComponets>();
    copy->From = animatedChilds;
    copy->To = regdollChilds;
    monster.AddComponent<RegdollController>()->Model = regdoll.root;
    monster.AddComponent<NavMeshController>();
    monster.AddComponent<DoZeroGravity>()->childsTransform = regdollChilds;

    auto* die = monster.AddComponent<DoDie>();
    // DoDie::Awake reads To and BloodingEffects to prepare the blood pools, so both must be set
    // before a copy of the template wakes.
    die->NavMeshModel = body.root;
    die->To = regdollChilds;
    die->BloodingEffects = DefaultBloodingEffects();
}

}  // namespace VeldmarkStudio::Brannock
