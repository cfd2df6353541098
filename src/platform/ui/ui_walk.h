#pragma once
// Internal: the one walk over a canvas tree that drawing and hit testing share, so both agree on
// what is where. Visits every active element in drawing order with its layout, the combined
// canvas groups above it and the clipping of the masks above it; applies layout groups on the way.
#include "platform/input/rect.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI::detail {

struct WalkNode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;  // enabled graphic on the element, if any
    ElementLayout layout;
    Rect screenRect;
    GroupState groups;
    bool clipped = false;
    Rect clip;
    float rotation = 0.0f;
};

[[nodiscard]] float LocalZRotation(const Transform& t);
[[nodiscard]] Graphic* LiveGraphic(const RectTransform& rt);
// Lays out an element's children (its layout group, if enabled) and returns its layout afresh
// when the group resized the element.
void ApplyLayoutGroup(RectTransform& rt, const ElementLayout& parentLayout, WalkNode& node);

template <class F>
void WalkChildren(Transform& t, const WalkNode& parent, F& visit) {
    const auto& children = t.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->IsDestroying()) continue;
        RectTransform* rt = RectTransform::Of(*go);
        if (rt == nullptr) {
            // A plain object inside a canvas passes its parent's rectangle on.
            WalkChildren(*child, parent, visit);
            continue;
        }
        WalkNode node;
        node.rect = rt;
        node.layout = rt->LayoutIn(parent.layout);
        node.groups = parent.groups;
        if (CanvasGroup* g = rt->canvasGroup(); g != nullptr && g->enabled()) node.groups.Apply(*g);
        node.clipped = parent.clipped;
        node.clip = parent.clip;
        node.rotation = parent.rotation + LocalZRotation(*child);
        if (rt->layoutGroup() != nullptr) ApplyLayoutGroup(*rt, parent.layout, node);
        node.screenRect = node.layout.screenRect();
        node.graphic = LiveGraphic(*rt);
        visit(static_cast<const WalkNode&>(node));
        if (rt->mask() != nullptr && rt->mask()->enabled()) {
            node.clip = node.clipped ? node.clip.Intersect(node.screenRect) : node.screenRect;
            node.clipped = true;
        }
        WalkChildren(*child, node, visit);
    }
}

// Walks a root canvas: the canvas element itself, then everything below it.
template <class F>
void WalkCanvas(Canvas& canvas, F&& visit) {
    RectTransform* rt = canvas.rectTransform();
    if (rt == nullptr) return;
    WalkNode root;
    root.rect = rt;
    root.layout = canvas.RootLayout();
    if (CanvasGroup* g = rt->canvasGroup(); g != nullptr && g->enabled()) root.groups.Apply(*g);
    if (rt->layoutGroup() != nullptr) ApplyLayoutGroup(*rt, root.layout, root);
    root.layout = canvas.RootLayout();
    root.screenRect = root.layout.screenRect();
    root.graphic = LiveGraphic(*rt);
    visit(static_cast<const WalkNode&>(root));
    if (rt->mask() != nullptr && rt->mask()->enabled()) {
        root.clip = root.screenRect;
        root.clipped = true;
    }
    WalkChildren(*canvas.transform(), root, visit);
}

}  // namespace Engine::UI::detail
