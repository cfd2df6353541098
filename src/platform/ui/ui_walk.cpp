/*
 * Supplies the steps the canvas walk repeats for its elements: the turn about z, the graphic to
 * draw, and the layout group pass that may change an element's size.
 */
#include "platform/ui/ui_walk.h"

namespace Engine::UI::detail {

float LocalZRotation(const Transform& t) {
    const Quaternion q = t.localRotation();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    float z = t.localEulerAngles().z;
    // Folds the angle into a signed turn: 350 becomes -10, while 180 stays 180.
    if (z > 180.0f) z -= 360.0f;
    return z;
}

Graphic* LiveGraphic(const RectTransform& rt) {
    Graphic* g = rt.graphic();
    return (g != nullptr && g->enabled() && !g->IsDestroying()) ? g : nullptr;
}

void ApplyLayoutGroup(RectTransform& rt, const ElementLayout& parentLayout, WalkNode& node) {
    GridLayoutGroup* grid = rt.layoutGroup();
    if (grid == nullptr || !grid->enabled() || grid->IsDestroying()) return;
    const Vector2 before = rt.sizeDelta();
    grid->ApplyLayoutWithin(node.layout.rect);
    // A resize by the group makes node.layout stale, and the walk derives the screen rectangle
    // from it next.
    if (rt.sizeDelta() != before) node.layout = rt.LayoutIn(parentLayout);
}

}  // namespace Engine::UI::detail
