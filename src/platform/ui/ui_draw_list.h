#pragma once
// What the renderer needs to draw the user interface, read-only: every visible graphic of every
// root canvas, in drawing order (canvases by ascending sortingOrder; inside one, parents before
// children and earlier siblings before later ones, so later items go on top).
//
//   UiDrawList list;            // keep it: the storage is reused, nothing is allocated once warm
//   list.Build(world);          // after the frame's late updates
//   for (const UiDrawItem& item : list.items()) { ... }
//
// Rectangles are screen pixels with (0, 0) at the bottom left and y up. Colours already carry
// the alpha of every canvas group above and the tint of a pressed or disabled widget. Items that
// are fully transparent or clipped away entirely are left out.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input/rect.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class Canvas;
class Graphic;

enum class UiDrawKind : std::uint8_t { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Graphic* source = nullptr;   // the widget (valid until objects change)
    const Canvas* canvas = nullptr;
    Rect rect;                         // where to draw, in pixels
    float rotation = 0.0f;             // degrees about the pivot, counter-clockwise
    Vector2 pivot{};                   // pixels
    bool clipped = false;              // inside a scroll view or another mask
    Rect clip;                         // pixels; only what lies inside is drawn (when clipped)
    Color color;                       // widget colour with groups and tint applied
    float canvasScale = 1.0f;          // pixels per canvas unit

    // Image.
    std::string_view spriteName;       // "" for a plain rectangle
    SpriteId sprite = kNoSprite;       // kNoSprite when the name is not registered
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Text: the shown characters and their style runs (a colored run replaces the rgb and
    // multiplies its alpha with color.a).
    std::string_view text;
    std::span<const TextRun> runs;
    float fontSize = 0.0f;             // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

class UiDrawList {
public:
    UiDrawList() { items_.reserve(256); }

    // Rebuilds the list for the world's canvases (layout groups are applied first).
    void Build(World& world);
    [[nodiscard]] const std::vector<UiDrawItem>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<UiDrawItem> items_;
};

}  // namespace Engine::UI
