/*
 * Steps a horizontal scroll view through its active children and keeps a counter text in line with
 * the current index. After a short wait at start, the active children are counted and turned into
 * the distance between two neighbours; a step then clamps the index, refreshes the counter and
 * starts a glide to index times distance. A separate component decides how many children are
 * active and sizes the content to match.
 */
#include "lobby/map_select_popup_controller.h"

#include <algorithm>
#include <string>

#include "platform/runtime/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

// Counts each child's own active flag, so the result doesn't depend on whether a parent is hidden.
int MapSelectPopupController::ActiveCount() const {
    if (ContentRoot == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < ContentRoot->childCount(); ++i) count += ContentRoot->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return count;
}

void MapSelectPopupController::Start() { StartCoroutine(Initialize(), "Initialize"); }

Engine::Routine MapSelectPopupController::Initialize() {
    if (ScrollRect != nullptr) ScrollRect->SetHorizontalNormalizedPosition(0.0f);
    co_await Engine::Wait::Seconds(0.2f);
    const int active = ActiveCount();
    // One map (or none) has nowhere to step to: no snap step rather than a division by zero.
    snapStep = active > 1 ? 1.0f / static_cast<float>(active - 1) : 0.0f;
    ShowAmount();
}

void MapSelectPopupController::ShowAmount() {
    if (TextAmount != nullptr) TextAmount->SetText(std::to_string(CurrentIndex + 1) + " / " + std::to_string(ActiveCount()));
}

void MapSelectPopupController::StepBy(int delta) {
    // With nothing active the upper bound stays 0, since std::clamp needs its bounds in order.
    // With three active, stepping right from index 2 stays at 2.
    const int last = std::max(0, ActiveCount() - 1);
    CurrentIndex = std::clamp(CurrentIndex + delta, 0, last);
    ShowAmount();
    // Two glides running at once would pull the view towards different targets.
    if (glide.valid()) StopCoroutine(glide);
    glide = StartCoroutine(GlideTo(static_cast<float>(CurrentIndex) * snapStep), "GlideTo");
}

Engine::Routine MapSelectPopupController::GlideTo(float target) {
    const float began = Engine::Time::time();
    while (Engine::Time::time() - began < kGlideSeconds) {
        co_await Engine::Wait::EndOfFrame();
        // Checked again after each wait, because the scroll view can disappear between frames.
        if (ScrollRect == nullptr) co_return;
        const float now = ScrollRect->horizontalNormalizedPosition();
        ScrollRect->SetHorizontalNormalizedPosition(now + (target - now) * 0.5f);
    }
}

void MapContent::SetMap(int count) {
    Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i < count);
    const auto n = static_cast<float>(count);
    if (auto* rect = GetComponent<Engine::UI::RectTransform>(); rect != nullptr) {
        // Three cells 100 wide with spacing 10 give 30 + 20 + 300 = 350.
        rect->SetSizeDelta({Spacing.x * n + 2.0f * Spacing.x + CellSize.x * n, CellSize.y + 2.0f * Spacing.y});
    }
}

}  // namespace VeldmarkStudio::Brannock
