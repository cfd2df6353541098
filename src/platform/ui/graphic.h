#pragma once
// Base of the drawn widgets (images and texts): a colour, and whether pointers stop on it.
#include <cstdint>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

class Selectable;

enum class GraphicKind : std::uint8_t { Image, Text };

class Graphic : public Component {
public:
    [[nodiscard]] GraphicKind kind() const { return kind_; }
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Sets the alpha alone, keeping the colour.
    void SetAlpha(float a) { color_.a = a; }
    // Whether the pointer stops on this graphic (hit testing ignores it when false).
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    [[nodiscard]] RectTransform* rectTransform() const { return rect_; }
    // The widget that tints this graphic (pressed, disabled), if any.
    [[nodiscard]] const Selectable* tintSource() const { return tintSource_; }

protected:
    Graphic(GraphicKind kind, Color c) : kind_(kind), color_(c) {}
    Graphic(const Graphic& other) : Component(other), kind_(other.kind_), color_(other.color_), raycastTarget_(other.raycastTarget_) {}

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Selectable;
    GraphicKind kind_;
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
    const Selectable* tintSource_ = nullptr;
};

}  // namespace Engine::UI
