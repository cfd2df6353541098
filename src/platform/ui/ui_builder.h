#pragma once
// Shortcuts for building screens in code (content builders, tests): each creates a scene object
// with its RectTransform first, placed as asked, and the parts a widget needs. Widgets use the
// built-in sprites ("UI/Panel", "UI/Button", ...; see RegisterBuiltInSprites) unless told otherwise.
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Engine::UI {

class SpriteRegistry;

// Placement of an element in its parent (see RectTransform).
struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};

    // A fixed-size element whose pivot sits at `anchor` of the parent, moved by `position`.
    [[nodiscard]] static RectSpec At(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, anchor, position, size}; }
    // The same with a pivot of its own.
    [[nodiscard]] static RectSpec At(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
        return {anchor, anchor, pivot, position, size};
    }
    // Fills the parent, inset by `inset` on every side.
    [[nodiscard]] static RectSpec Fill(float inset = 0.0f) {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {-2.0f * inset, -2.0f * inset}};
    }
};

// An object with a RectTransform under `parent` (nullptr: a root of the active scene).
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr, const RectSpec& place = RectSpec::Fill());
void Place(RectTransform& rect, const RectSpec& place);

// A root canvas object (ScaleWithScreenSize, 1280x720 reference, matching the height).
Canvas* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
Image* CreateImage(Transform* parent, std::string name, const RectSpec& place, std::string_view sprite = "UI/Panel",
                   Color color = Color::white());
Text* CreateText(Transform* parent, std::string name, const RectSpec& place, std::string_view text, int fontSize = 24,
                 Color color = Color::white(), TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a background image and a child label "Text" (no label when `label` is empty).
Button* CreateButton(Transform* parent, std::string name, const RectSpec& place, std::string_view label,
                     std::string_view sprite = "UI/Button", int fontSize = 24);
// A toggle: background, child "Checkmark" shown while on, and a label "Label" to its right.
Toggle* CreateToggle(Transform* parent, std::string name, const RectSpec& place, std::string_view label, bool isOn = false);
// A slider: background, "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(Transform* parent, std::string name, const RectSpec& place, float minValue = 0.0f, float maxValue = 1.0f,
                     float value = 0.0f);
// A scroll view: background, "Viewport" (masked) and "Viewport/Content" carrying a grid.
ScrollRect* CreateScrollView(Transform* parent, std::string name, const RectSpec& place, GridLayoutGroup** grid = nullptr);

// Registers the generated pictures the builders use, so a screen is readable without artwork:
// "UI/Panel", "UI/Button", "UI/Background", "UI/Checkmark", "UI/Knob", "UI/Fill", "UI/White".
void RegisterBuiltInSprites(SpriteRegistry& registry);

}  // namespace Engine::UI
