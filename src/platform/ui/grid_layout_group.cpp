/*
 * Arranges child rectangles in equal cells and can resize the grid's own rectangle to fit.
 * ComputeShape derives columns and rows from the child count, the constraint and the given size,
 * and ApplyLayoutWithin writes the result into the children. Enabled grids are counted across all
 * instances, which lets EventSystem::ApplyLayouts skip its walk when there are none.
 */
#include "platform/ui/grid_layout_group.h"

#include <cmath>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Engine::UI {

namespace {
// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

bool TakesPart(const Transform& child) {
    const GameObject* go = child.gameObject();
    return go->activeSelf() && !go->IsDestroying() && RectTransform::Of(*go) != nullptr;
}
}  // namespace

// rect_ and live_ are not copied: the copy finds its own rect in Awake and is counted by its own
// OnEnable.
GridLayoutGroup::GridLayoutGroup(const GridLayoutGroup& other)
    : Component(other),
      cellSize_(other.cellSize_),
      spacing_(other.spacing_),
      padding_(other.padding_),
      constraint_(other.constraint_),
      constraintCount_(other.constraintCount_),
      startAxis_(other.startAxis_),
      fit_(other.fit_) {}

void GridLayoutGroup::Awake() {
    rect_ = &RequireRectTransform(*this);
    rect_->layout_ = this;
}

namespace {
int liveGrids = 0;
}  // namespace

int GridLayoutGroup::LiveCount() { return liveGrids; }

GridLayoutGroup::~GridLayoutGroup() {
    // Covers a grid that dies while still enabled; live_ keeps it from being subtracted twice.
    if (live_) --liveGrids;
}

void GridLayoutGroup::OnEnable() {
    if (!live_) ++liveGrids;
    live_ = true;
}

void GridLayoutGroup::OnDisable() {
    if (live_) --liveGrids;
    live_ = false;
}

void GridLayoutGroup::OnDestroy() {
    if (rect_ != nullptr && rect_->layout_ == this) rect_->layout_ = nullptr;
}

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (const Transform* c : transform()->children()) n += TakesPart(*c) ? 1 : 0;
    return n;
}

GridLayoutGroup::Shape GridLayoutGroup::ComputeShape(const Rect& ownRect) const {
    Shape s{ActiveChildCount(), 1, 1};
    // An empty grid is shaped as if it had one child, while count stays 0. constraintCount_ has to
    // be above zero, because ApplyLayoutWithin divides by the columns or rows.
    const int n = s.count > 0 ? s.count : 1;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            s.columns = constraintCount_;
            s.rows = CeilDiv(n, s.columns);
            break;
        case GridConstraint::FixedRowCount:
            s.rows = constraintCount_;
            s.columns = CeilDiv(n, s.rows);
            break;
        case GridConstraint::Flexible:
            if (startAxis_ == GridAxis::Horizontal) {
                // One extra gap is added because n cells have only n - 1 gaps. Width 320 with
                // cells of 100, gaps of 10 and no padding gives 330.001 / 110, so 3 columns. The
                // 0.001 keeps rounding from losing a column that fits exactly.
                const float avail = ownRect.width - padding_.left - padding_.right + spacing_.x + 0.001f;
                const float step = cellSize_.x + spacing_.x;
                s.columns = step > 0.0f ? static_cast<int>(std::floor(avail / step)) : n;
                if (s.columns < 1) s.columns = 1;
                s.rows = CeilDiv(n, s.columns);
            } else {
                const float avail = ownRect.height - padding_.top - padding_.bottom + spacing_.y + 0.001f;
                const float step = cellSize_.y + spacing_.y;
                s.rows = step > 0.0f ? static_cast<int>(std::floor(avail / step)) : n;
                if (s.rows < 1) s.rows = 1;
                s.columns = CeilDiv(n, s.rows);
            }
            break;
    }
    return s;
}

int GridLayoutGroup::columns() const { return ComputeShape(rect_ != nullptr ? rect_->rect() : Rect{}).columns; }
int GridLayoutGroup::rows() const { return ComputeShape(rect_ != nullptr ? rect_->rect() : Rect{}).rows; }

Vector2 GridLayoutGroup::preferredSize() const {
    const Shape s = ComputeShape(rect_ != nullptr ? rect_->rect() : Rect{});
    // Three cells of 100 with gaps of 10 take 320.
    const auto extent = [](int cells, float cell, float gap) { return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f; };
    return {padding_.left + padding_.right + extent(s.columns, cellSize_.x, spacing_.x),
            padding_.top + padding_.bottom + extent(s.rows, cellSize_.y, spacing_.y)};
}

void GridLayoutGroup::ApplyLayout() { ApplyLayoutWithin(rect_ != nullptr ? rect_->rect() : Rect{}); }

void GridLayoutGroup::ApplyLayoutWithin(const Rect& ownRect) {
    const Shape s = ComputeShape(ownRect);
    int i = 0;
    for (Transform* c : transform()->children()) {
        if (!TakesPart(*c)) continue;
        RectTransform* r = RectTransform::Of(*c->gameObject());
        // Child 5 lands in column 2, row 1 when filling 3 columns horizontally, and in column 1,
        // row 2 when filling 3 rows vertically.
        const int col = startAxis_ == GridAxis::Horizontal ? i % s.columns : i / s.rows;
        const int row = startAxis_ == GridAxis::Horizontal ? i / s.columns : i % s.rows;
        const Vector2 p = r->pivot();
        // Both anchors sit at the parent's top left corner, so the size delta is the full size and
        // rows go towards negative y. The pivot terms shift the position from the cell's corner to
        // the pivot: column 1 of that 100/10 grid with pivot 0.5 gets x = 110 + 50 = 160.
        r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        r->SetSizeDelta(cellSize_);
        r->SetAnchoredPosition({padding_.left + static_cast<float>(col) * (cellSize_.x + spacing_.x) + p.x * cellSize_.x,
                                -(padding_.top + static_cast<float>(row) * (cellSize_.y + spacing_.y) + (1.0f - p.y) * cellSize_.y)});
        ++i;
    }
    if (fit_ && rect_ != nullptr) {
        const auto extent = [](int cells, float cell, float gap) { return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f; };
        const Vector2 want(padding_.left + padding_.right + extent(s.columns, cellSize_.x, spacing_.x),
                           padding_.top + padding_.bottom + extent(s.rows, cellSize_.y, spacing_.y));
        // Grow the content from its anchors' span; keep a size that is already right.
        const Vector2 have = ownRect.size();
        // Only the difference is added, which also works for stretched anchors: a size delta of 0
        // at width 300 becomes 20 when 320 is wanted.
        if (have.x != want.x || have.y != want.y) rect_->SetSizeDelta(rect_->sizeDelta() + (want - have));
    }
}

}  // namespace Engine::UI
