/*
 * Flattens the canvases into a list of draw items. Build takes the root canvases from the world's
 * EventSystem, walks each one, and turns every graphic that passes the visibility checks into an
 * item with its final colour and screen placement. Text and run data in the items are views into
 * the widgets, so the list has to be built again after a text changes.
 */
#include "platform/ui/ui_draw_list.h"

#include "platform/runtime/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_walk.h"

namespace Engine::UI {

void UiDrawList::Build(World& world) {
    // Clearing first means a world without an EventSystem yields an empty list, not the previous
    // frame's items.
    items_.clear();
    const EventSystem* es = world.FindService<EventSystem>();
    if (es == nullptr) return;
    for (Canvas* canvas : es->rootCanvases()) {
        const float scale = canvas->scaleFactor();
        detail::WalkCanvas(*canvas, [&](const detail::WalkNode& n) {
            const Graphic* g = n.graphic;
            // A return inside this callback skips only the current node.
            if (g == nullptr) return;
            Color c = g->color();
            if (const Selectable* s = g->tintSource()) c = c * s->CurrentTint(n.groups.interactable);
            // Group alpha multiplies in after the tint: 0.8 under a group alpha of 0.5 gives 0.4.
            c.a *= n.groups.alpha;
            if (c.a <= 0.0f) return;
            if (n.clipped && (n.clip.width <= 0.0f || n.clip.height <= 0.0f || !n.clip.Overlaps(n.screenRect))) return;

            UiDrawItem item;
            item.source = g;
            item.canvas = canvas;
            item.rect = n.screenRect;
            item.rotation = n.rotation;
            item.pivot = n.layout.toScreen.offset;
            item.clipped = n.clipped;
            item.clip = n.clip;
            item.color = c;
            item.canvasScale = scale;
            if (g->kind() == GraphicKind::Image) {
                // The cast relies on kind(). Whatever is not an Image is treated as Text below, so
                // a new kind of graphic needs its own branch.
                const auto* image = static_cast<const Image*>(g);
                item.kind = UiDrawKind::Image;
                item.spriteName = image->sprite();
                item.sprite = image->spriteId();
                item.imageType = image->type();
                item.fillMethod = image->fillMethod();
                item.fillAmount = image->fillAmount();
                item.fillOrigin = image->fillOrigin();
                item.fillClockwise = image->fillClockwise();
                item.preserveAspect = image->preserveAspect();
                if (image->type() == ImageType::Filled && image->fillAmount() <= 0.0f) return;
            } else {
                const auto* text = static_cast<const Text*>(g);
                if (text->visibleText().empty()) return;
                item.kind = UiDrawKind::Text;
                item.text = text->visibleText();
                item.runs = text->runs();
                // Scaled to pixels: size 24 at a vertical scale of 1.5 becomes 36.
                item.fontSize = static_cast<float>(text->fontSize()) * n.layout.toScreen.scale.y;
                item.alignment = text->alignment();
                item.wrap = text->wrap();
                item.lineSpacing = text->lineSpacing();
            }
            items_.push_back(item);
        });
    }
}

}  // namespace Engine::UI
