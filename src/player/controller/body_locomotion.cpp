/*
 * Poses the legs of the visible body from two inputs: the animator's loop time sets where in the
 * stride the legs are, and the length of the stick's push sets how far they move. The body is
 * asked for again on each late update, so a character swap is picked up without any notice.
 */
#include "player/controller/body_locomotion.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/math/mathf.h"
#include "platform/runtime/engine.h"
#include "player/controller/character_model_controller.h"
#include "player/movement/player_move_actor.h"

namespace VeldmarkStudio::Brannock {

void BodyLocomotion::Start() {
    animator_ = GetComponent<Engine::Animator>();
    models_ = GetComponentInChildren<CharacterModelController>(true);
    actor_ = GetComponent<PlayerMoveActor>();
}

void BodyLocomotion::LateUpdate() {
    const Engine::Animator* a = animator_.get();
    const CharacterModelController* models = models_.get();
    const PlayerMoveActor* actor = actor_.get();
    if (a == nullptr || models == nullptr || actor == nullptr) return;
    Engine::GameObject* shown = models->Current();
    if (shown == nullptr) return;
    // The rig is searched for only when the shown body changes; its parts stay cached in between.
    if (shown != shown_.get()) {
        shown_ = shown;
        rig_ = Engine::BodyBuilder::FindRig(*shown);
    }
    // How hard the stick walks the body (while aiming the body may face away from the walk).
    const float forward = actor->isActiveAndEnabled()
                              ? Engine::Mathf::Clamp01(std::sqrt(actor->horizon * actor->horizon + actor->vertical * actor->vertical))
                              : 0.0f;
    // Whole loops drop out in the sine: a normalizedTime of 1.25 gives 2.5 pi, the same pose as
    // 0.25.
    const float phase = a->GetCurrentAnimatorStateInfo(0).normalizedTime * 2.0f * Engine::Mathf::PI;
    const float s = std::sin(phase);
    // At a half push and s = 1 the swing is 32 * 0.5 = 16 degrees, +16 left and -16 right. With no
    // push it is 0, which sets the legs straight again.
    const float swing = ThighSwing * forward * s;
    if (rig_.leftUpperLeg != nullptr) rig_.leftUpperLeg->SetLocalEulerAngles({swing, 0.0f, 0.0f});
    if (rig_.rightUpperLeg != nullptr) rig_.rightUpperLeg->SetLocalEulerAngles({-swing, 0.0f, 0.0f});
    // Each knee bends while its leg swings back.
    if (rig_.leftLowerLeg != nullptr) rig_.leftLowerLeg->SetLocalEulerAngles({KneeBend * forward * Engine::Mathf::Max(0.0f, s), 0.0f, 0.0f});
    if (rig_.rightLowerLeg != nullptr) rig_.rightLowerLeg->SetLocalEulerAngles({KneeBend * forward * Engine::Mathf::Max(0.0f, -s), 0.0f, 0.0f});
    // The absolute cosine peaks twice per loop, as the thighs pass each other, and is 0 at full
    // stride.
    if (rig_.model != nullptr) rig_.model->SetLocalPosition({0.0f, Bob * forward * std::fabs(std::cos(phase)), 0.0f});
}

}  // namespace VeldmarkStudio::Brannock
