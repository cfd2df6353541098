#pragma once
// Controls a whole subtree at once: its transparency (alpha multiplies down the tree), whether
// its widgets respond (interactable) and whether pointers stop on it at all (blocksRaycasts;
// false lets them through to whatever lies below, while alpha 0 alone does not). A group that
// ignores parent groups starts afresh: the groups above it no longer count.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] float alpha() const { return alpha_; }
    void SetAlpha(float a);
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    RectTransform* rect_ = nullptr;
};

// What the groups from the canvas down to an element allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds in one more group, below the ones already folded.
    void Apply(const CanvasGroup& g) {
        if (g.ignoreParentGroups()) {
            alpha = g.alpha();
            interactable = g.interactable();
            blocksRaycasts = g.blocksRaycasts();
        } else {
            alpha *= g.alpha();
            interactable = interactable && g.interactable();
            blocksRaycasts = blocksRaycasts && g.blocksRaycasts();
        }
    }
};

// The combined state of the groups on an element and its ancestors (walking up the tree).
[[nodiscard]] GroupState GroupStateOf(const Component& element);

}  // namespace Engine::UI
