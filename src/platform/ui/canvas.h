#pragma once
// A screen-space canvas: the root of a user-interface tree, drawn over the scene. With
// ScaleWithScreenSize its children are laid out in a reference resolution that is scaled to the
// screen, blending between matching the width and matching the height (on a logarithmic scale,
// so halving one and doubling the other cancel out), so one layout serves a 16:9 desktop window
// and a 20:9 phone. Canvases draw in ascending sortingOrder (ties: the one enabled first below);
// the highest one under a pointer takes it.
#include <cstdint>
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

class EventSystem;

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    [[nodiscard]] CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    // Layout size the design was made for (1280x720 by default).
    [[nodiscard]] Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size);
    // 0 matches the width, 1 the height (the default: a landscape game on phones wider than 16:9).
    [[nodiscard]] float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // Pixels per canvas unit with ConstantPixelSize.
    [[nodiscard]] float constantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float scale) { constantScale_ = scale > 1e-4f ? scale : 1e-4f; }

    // Pixels per canvas unit on the current screen.
    [[nodiscard]] float scaleFactor() const;
    // The canvas size in canvas units (the screen divided by the scale factor).
    [[nodiscard]] Vector2 size() const;
    // True when no ancestor carries a canvas; a nested canvas is laid out like any element.
    [[nodiscard]] bool isRootCanvas() const;
    // The layout the root canvas gives its children.
    [[nodiscard]] ElementLayout RootLayout() const;
    [[nodiscard]] RectTransform* rectTransform() const { return rect_; }

    // Order among canvases of equal sortingOrder (set when it registers).
    [[nodiscard]] std::uint64_t serial() const { return serial_; }

    // Applies every layout group of the current world's canvases now (they apply themselves
    // before input is handled and before drawing; call this to read fresh positions sooner).
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class EventSystem;
    int sortingOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1280.0f, 720.0f};
    float match_ = 1.0f;
    float constantScale_ = 1.0f;
    RectTransform* rect_ = nullptr;
    EventSystem* registeredWith_ = nullptr;
    std::uint64_t serial_ = 0;
};

}  // namespace Engine::UI
