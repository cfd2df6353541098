#include "player/aim/find_aim_target.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/transform.h"
#include "player/aim/aim_targets.h"
#include "player/aim/target_utililty.h"

namespace VeldmarkStudio::Brannock {

void FindAimTarget::Find() {
    Engine::Transform* nearest = Common::TargetUtililty::GetNearestTarget(AimTargets::Current(), transform());
    // A monster without an aim pivot cannot be aimed at.
    target = nearest != nullptr ? nearest->Find("AimPivot") : nullptr;
    Engine::Transform* pivot = target.get();
    if (pivot == nullptr) return;
    // The player is retagged at death: then the search keeps its target but reports nothing.
    Engine::GameObject* p = player.get();
    if (p == nullptr || !p->CompareTag(Engine::Tags::Player)) {
        p = Engine::GameObject::FindWithTag(Engine::Tags::Player);
        player = p;
    }
    if (p == nullptr) return;
    pos = p->transform()->position();
    _point = pivot->position();
    _updatePositionEvent.Invoke(_point);
}

}  // namespace VeldmarkStudio::Brannock
