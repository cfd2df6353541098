/*
 * Hangs the marker model on the aimed target and parks it again under this object. SetValue and
 * Reset can both run every frame: each checks the model's parent and returns early when nothing
 * has changed, so the tweens start once per target and are killed once on parking.
 */
#include "player/aim/aim_maker.h"

#include <cassert>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"

namespace VeldmarkStudio::Brannock {

void AimMaker::Awake() {
    Instance = this;
    Reset();
}

void AimMaker::OnDestroy() {
    // Another marker may have taken Instance in its own Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void AimMaker::Reset() {
    Target = nullptr;
    Engine::Transform* model = Model.get();
    if (model == nullptr) return;
    // Called every frame while nothing is aimed at: a parked marker has nothing left to undo.
    if (!model->gameObject()->activeSelf() && model->parent() == transform()) return;
    model->gameObject()->SetActive(false);
    if (model->parent() != transform()) model->SetParent(transform(), false);
    Engine::Tween::KillTweensOf(model);
}

void AimMaker::SetValue(Engine::Transform* target, int scaleIndex) {
    assert(scaleIndex >= 0 && scaleIndex < static_cast<int>(DefaultLocalScales.size()));
    Target = target;
    Engine::Transform* model = Model.get();
    if (model == nullptr || target == nullptr) return;
    model->gameObject()->SetActive(true);
    // Already on this target: going on would kill and restart the tweens at each call, and the
    // pulse would never get going.
    if (model->parent() == target) return;
    model->SetParent(target, false);
    model->SetLocalPosition(DefaultLocalPosition);
    model->SetLocalRotation(Engine::Quaternion::Euler(DefaultLocalRotation));
    const Engine::Vector3 scale = DefaultLocalScales[static_cast<std::size_t>(scaleIndex)];
    model->SetLocalScale(scale);
    Engine::Tween::KillTweensOf(model);
    // At index 0 the scale swings between 1.2 and 1.8 (1.2 * 1.5).
    Engine::Tween::Scale(model, scale * 1.5f, 0.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    Engine::Tween::LocalRotate(model, Engine::Vector3{DefaultLocalRotation.x, 30.0f, DefaultLocalRotation.z}, 1.0f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace VeldmarkStudio::Brannock
