/*
 * Fills a scroll view's content object with copies of one item template and keeps that object long
 * enough to scroll through the items shown. Start must find a scroll view that moves in exactly
 * one direction; it then makes the items, shows the first CurrentContentCount of them and sets
 * ready_, which ReSizeRectTransform requires. Resize later reveals more of the children already
 * made and goes through the same sizing. CompletedAddContentEvent follows at the end of the
 * starting frame, AddEvent directly after a successful Resize.
 */
#include "lobby/popups/add_content.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace VeldmarkStudio::Brannock::UI {

void AddContent::Start() {
    Engine::UI::ScrollRect* scroll = scrollRect.get();
    if (scroll == nullptr) scroll = GetComponentInParent<Engine::UI::ScrollRect>();
    scrollRect = scroll;
    // With no scroll view both flags are false, so that case ends at kNoDirectionLog below.
    const bool horizontal = scroll != nullptr && scroll->horizontal();
    const bool vertical = scroll != nullptr && scroll->vertical();
    if (horizontal && vertical) {
        Engine::Debug::LogError(kBothDirectionsLog);
        return;
    }
    if (!horizontal && !vertical) {
        Engine::Debug::LogError(kNoDirectionLog);
        return;
    }
    vertical_ = vertical;
    // Taken before the first resize, because this size is the floor for later ones.
    if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject())) startSize_ = rect->rect().size();

    Engine::Transform* content = transform();
    while (content->childCount() < CurrentContentCount) {
        if (Engine::World::Current().Instantiate(ItemTemplate, content) == nullptr) {
            Engine::Debug::LogError("AddContent: no item template \"" + ItemTemplate + "\" on " + gameObject()->name());
            break;
        }
    }
    const int made = content->childCount();
    // Children that were already under the content count as items too, so the whole set is hidden
    // before the first ones are shown.
    for (int i = 0; i < made; ++i) content->GetChild(i)->gameObject()->SetActive(false);
    const int shown = std::min(CurrentContentCount, made);
    for (int i = 0; i < shown; ++i) content->GetChild(i)->gameObject()->SetActive(true);
    // Has to precede the call below, which returns early while ready_ is false.
    ready_ = true;
    ReSizeRectTransform(CurrentContentCount);
    StartCoroutine(AnnounceAtEndOfFrame(), "AddContent");
}

Engine::Routine AddContent::AnnounceAtEndOfFrame() {
    // The items have woken and laid themselves out by then.
    co_await Engine::Wait::EndOfFrame();
    CompletedAddContentEvent.Invoke();
}

void AddContent::Resize(int addCount, Engine::UI::ScrollRect*) {
    Engine::Transform* content = transform();
    // With 20 shown out of 30 children, adding 10 passes and adding 11 is refused with nothing
    // changed.
    if (addCount < 0 || CurrentContentCount + addCount > content->childCount()) {
        Engine::Debug::LogWarning(kOverMaxLog);
        return;
    }
    for (int i = CurrentContentCount; i < CurrentContentCount + addCount; ++i) content->GetChild(i)->gameObject()->SetActive(true);
    CurrentContentCount += addCount;
    ReSizeRectTransform(CurrentContentCount);
    AddEvent.Invoke();
}

void AddContent::ReSizeRectTransform(int contentCount) {
    Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(*gameObject());
    const Engine::UI::GridLayoutGroup* grid = GetComponent<Engine::UI::GridLayoutGroup>();
    if (rect == nullptr || grid == nullptr || !ready_) return;
    const int columns = singleRow_ ? 1 : grid->constraintCount();
    const int count = std::max(contentCount, 0);
    // Rounds up so a part-filled row gets its full height: 20 items in 3 columns give 22 / 3 = 7
    // rows.
    const int rows = (count + columns - 1) / columns;
    const Engine::Vector2 cell = grid->cellSize();
    const Engine::Vector2 spacing = grid->spacing();
    Engine::Vector2 size = rect->rect().size();
    if (vertical_) {
        size.y = std::max(startSize_.y, (cell.y + spacing.y) * static_cast<float>(rows));
    } else {
        // In a horizontal list the rows counted above run side by side, so they set the width,
        // with one more spacing added for the leading edge.
        size.x = std::max(startSize_.x, spacing.x + (cell.x + spacing.x) * static_cast<float>(rows));
    }
    rect->SetSize(size);
}

}  // namespace VeldmarkStudio::Brannock::UI
