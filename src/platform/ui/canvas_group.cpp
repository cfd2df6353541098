/*
 * Links each group to its RectTransform and merges the groups above an element into one state,
 * climbing from the element to the root.
 */
#include "platform/ui/canvas_group.h"

#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Engine::UI {

// rect_ is left out, so a copy holds nullptr until its own Awake finds its own rect.
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Component(other),
      alpha_(other.alpha_),
      interactable_(other.interactable_),
      blocksRaycasts_(other.blocksRaycasts_),
      ignoreParentGroups_(other.ignoreParentGroups_) {}

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

void CanvasGroup::Awake() {
    rect_ = &RequireRectTransform(*this);
    rect_->group_ = this;
}

void CanvasGroup::OnDestroy() {
    if (rect_ != nullptr && rect_->group_ == this) rect_->group_ = nullptr;
}

GroupState GroupStateOf(const Component& element) {
    GroupState s;
    for (const Transform* t = element.transform(); t != nullptr; t = t->parent()) {
        const RectTransform* r = RectTransform::Of(*t->gameObject());
        const CanvasGroup* g = r != nullptr ? r->canvasGroup() : nullptr;
        // A disabled group is skipped whole, its ignoreParentGroups flag included.
        if (g == nullptr || !g->enabled()) continue;
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
        // The group's own values are already folded in; only those above it are dropped.
        if (g->ignoreParentGroups()) break;
    }
    return s;
}

}  // namespace Engine::UI
