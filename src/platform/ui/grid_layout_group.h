#pragma once
// Lays out the active children of its element in a grid of equal cells, from the upper-left
// corner, filling rows first (startAxis Horizontal) or columns first (Vertical). The number of
// columns (or rows) is fixed by constraintCount or, when flexible, as many as fit. Children are
// placed before input is handled and before drawing each frame (Canvas::ForceUpdateCanvases
// places them at once). With fitContentSize the element is resized to hold every cell.
#include <cstdint>
#include <memory>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/ui/rect_transform.h"

namespace Engine::UI {

enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis : std::uint8_t { Horizontal, Vertical };

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class GridLayoutGroup final : public Component {
public:
    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { cellSize_ = v; }
    [[nodiscard]] Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { spacing_ = v; }
    [[nodiscard]] RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    [[nodiscard]] GridConstraint constraint() const { return constraint_; }
    void SetConstraint(GridConstraint c) { constraint_ = c; }
    [[nodiscard]] int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n > 0 ? n : 1; }
    [[nodiscard]] GridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis a) { startAxis_ = a; }
    [[nodiscard]] bool fitContentSize() const { return fit_; }
    void SetFitContentSize(bool value) { fit_ = value; }

    // Grid shape for the active children as they are now.
    [[nodiscard]] int columns() const;
    [[nodiscard]] int rows() const;
    // Size that holds every cell with the padding (canvas units).
    [[nodiscard]] Vector2 preferredSize() const;
    // Grids enabled on an active object, in every world: while there are none, the per-frame
    // layout pass has nothing to place and is skipped.
    [[nodiscard]] static int LiveCount();

    // Places the active children (and resizes the element with fitContentSize).
    void ApplyLayout();
    // The same, given the element's own rectangle as already computed.
    void ApplyLayoutWithin(const Rect& ownRect);

    ~GridLayoutGroup() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Shape {
        int count;
        int columns;
        int rows;
    };
    [[nodiscard]] Shape ComputeShape(const Rect& ownRect) const;
    [[nodiscard]] int ActiveChildCount() const;

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{};
    RectOffset padding_{};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
    GridAxis startAxis_ = GridAxis::Horizontal;
    bool fit_ = false;
    RectTransform* rect_ = nullptr;
    bool live_ = false;  // counted in LiveCount: enabled and not yet disabled
};

}  // namespace Engine::UI
