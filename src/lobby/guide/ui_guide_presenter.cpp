/*
 * Shows which named monster is coming and how near it is, as cards that slide along a track toward
 * position 0. ShowNamedMonster stores the monster and starts two coroutines that run side by side:
 * one fades the guide in, adds and moves cards, then fades it out; the other reveals the monster's
 * resistance items one by one and destroys them. Cards outlive a single display and advance one
 * position in each run that reaches the move, while the resistance row is rebuilt every time.
 * Starting again or hiding stops the running coroutines first, so the shared lists are not changed
 * under them.
 */
#include "lobby/guide/ui_guide_presenter.h"

#include <algorithm>
#include <string>

#include "monsters/monster_settings.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

namespace {

Engine::UI::RectTransform* RectOf(const Engine::Component& c) { return Engine::UI::RectTransform::Of(*c.gameObject()); }

}  // namespace

// ---------------------------------------------------------------- card

void GuideItem::SetItem(const VeldmarkStudio::Brannock::MonsterSettings* monsterSettings) {
    if (monsterSettings == nullptr) {
        Engine::Debug::LogWarning("가이드에 몬스터 세팅이 없음!");
        return;
    }
    if (Engine::UI::Text* title = Title.get()) title->SetText(monsterSettings->Name());
    // A monster without an icon leaves the card's picture as the template made it.
    if (Engine::UI::Image* icon = MonsterIcon.get(); icon != nullptr && !monsterSettings->Icon().empty()) icon->SetSprite(monsterSettings->Icon());
}

// ---------------------------------------------------------------- view

void UIGuideView::SetActivate(bool value) {
    Engine::UI::CanvasGroup* group = CanvasGroup.get();
    if (group == nullptr) return;
    (void)Engine::Tween::KillTweensOf(group);
    // Each fade starts from its opposite end, whatever the alpha was before: showing runs from 0
    // to 1, hiding from 1 to 0.
    group->SetAlpha(value ? 0.0f : 1.0f);
    (void)Engine::Tween::Fade(group, value ? 1.0f : 0.0f, kFadeSeconds);
}

// Puts a card on a position at once, without a slide. Copying the anchored position works only
// while card and pivot have the same parent and the same anchors. An index outside the track
// leaves the card where it is.
void UIGuideView::Anchor(GuideItem& item, int pivotIndex) {
    if (pivotIndex < 0 || static_cast<std::size_t>(pivotIndex) >= Pivots.size()) return;
    Engine::Transform* pivot = Pivots[static_cast<std::size_t>(pivotIndex)].get();
    Engine::UI::RectTransform* rect = RectOf(item);
    if (pivot == nullptr || rect == nullptr) return;
    if (auto* at = Engine::UI::RectTransform::Of(*pivot->gameObject())) rect->SetAnchoredPosition(at->anchoredPosition());
}

// Slides a card to a position. A slide still under way is stopped first, so that two tweens do not
// pull the same card to different places.
void UIGuideView::MoveItem(int pivotNumber, GuideItem& item) {
    if (pivotNumber < 0 || static_cast<std::size_t>(pivotNumber) >= Pivots.size()) return;
    Engine::Transform* pivot = Pivots[static_cast<std::size_t>(pivotNumber)].get();
    Engine::UI::RectTransform* rect = RectOf(item);
    if (pivot == nullptr || rect == nullptr) return;
    if (auto* at = Engine::UI::RectTransform::Of(*pivot->gameObject())) {
        (void)Engine::Tween::KillTweensOf(rect);
        (void)Engine::Tween::AnchorPos(rect, at->anchoredPosition(), kMoveSeconds);
    }
}

// ---------------------------------------------------------------- presenter

void UIGuidePresenter::Awake() {
    // The first guide to wake holds the slot and a later one does not displace it. OnDestroy
    // matches this by clearing the slot only if it is this guide's own.
    if (StageParts::Guide == nullptr) StageParts::Guide = this;
    if (UIGuideView* view = View.get()) {
        if (Engine::UI::CanvasGroup* group = view->CanvasGroup.get()) group->SetAlpha(0.0f);
    }
}

void UIGuidePresenter::OnDestroy() {
    if (StageParts::Guide == this) StageParts::Guide = nullptr;
}

void UIGuidePresenter::SetActivate(bool value) {
    if (UIGuideView* view = View.get()) view->SetActivate(value);
}

void UIGuidePresenter::ShowNamedMonster(const VeldmarkStudio::Brannock::MonsterSettings* monster, int roundsLeft) {
    // Must be set before ShowGuide: the resistance row reads it at once, and the card reads it
    // again after the lead time.
    MonsterSettings = monster;
    ShowGuide(true, roundsLeft);
}

// Starts a display, replacing one that is still running. If the old one had already moved its
// cards, the names of those that arrived stay in removeItem, and the next display to finish
// removes them.
void UIGuidePresenter::ShowGuide(bool isCrate, int pivot) {
    if (IsCoroutineRunning(guideControlRoutine)) {
        StopCoroutine(guideControlRoutine);
        SetActivate(false);
    }
    guideControlRoutine = StartCoroutine(GuideControl(isCrate, pivot), "GuideControl");
    // The row must exist before its coroutine starts, since ShowingItems only walks the list and
    // makes nothing.
    MakeResistanceItem();
    RunShowingItem();
}

void UIGuidePresenter::HideGuide() {
    if (IsCoroutineRunning(guideControlRoutine)) StopCoroutine(guideControlRoutine);
    if (IsCoroutineRunning(showingRoutine)) StopCoroutine(showingRoutine);
    // The stopped coroutine no longer reaches its own clean-up, so the row is destroyed here. The
    // cards on the track are kept for the next display.
    DestroyResistanceItems();
    SetActivate(false);
}

Engine::Routine UIGuidePresenter::GuideControl(bool isCrate, int pivot) {
    SetActivate(true);
    co_await Engine::Wait::Seconds(kLeadSeconds);
    // The new card is made before the move so that it slides in together with the others. Without
    // isCrate only the cards already there advance.
    if (isCrate) MakeItem(pivot);
    MoveAllItem();
    co_await Engine::Wait::Seconds(kShownSeconds);
    SetActivate(false);
    RemoveCompleteItem();
}

void UIGuidePresenter::MakeItem(int pivotIndex) {
    UIGuideView* view = View.get();
    // Cards go beside the pivots, under the track, because Anchor and MoveItem rely on a common
    // parent. Without pivots they go under the guide itself.
    Engine::Transform* parent = view != nullptr && !view->Pivots.empty() && view->Pivots[0].get() != nullptr
                                    ? view->Pivots[0]->parent()
                                    : transform();
    Engine::GameObject* copy = ItemTemplate.empty() ? nullptr : Engine::Instantiate(ItemTemplate, parent);
    if (copy == nullptr) return;
    auto* item = copy->GetComponent<GuideItem>();
    if (item == nullptr) item = copy->AddComponent<GuideItem>();
    GuideItems.emplace_back(item);
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // A track has as many positions as the view gives it; a card never starts beyond the last.
    const int last = view != nullptr ? static_cast<int>(view->Pivots.size()) - 1 : 0;
    // The card starts one position too far out because MoveAllItem follows at once: 1 round left
    // starts at 2 and slides to 1. With four pivots, 3 rounds left would give 4 and is held at 3.
    // The inner max keeps the range valid when the view has no pivots and `last` is -1.
    item->PivotNumber = std::clamp(pivotIndex + 1, 0, std::max(0, last));
    item->SetItem(MonsterSettings);
    const std::string base = MonsterSettings != nullptr ? VeldmarkStudio::Brannock::MonsterSettings::IdName(MonsterSettings->MonsterId()) : std::string("Guide");
    // RemoveCompleteItem finds cards by this name, so two cards with the same name would be
    // removed together.
    item->Name = base + "-" + std::to_string(GuideItem::Index);
    copy->SetName(item->Name);
    if (view != nullptr) view->Anchor(*item, item->PivotNumber);
    lastItem = item;
}

void UIGuidePresenter::MoveAllItem() {
    UIGuideView* view = View.get();
    for (const auto& ref : GuideItems) {
        GuideItem* item = ref.get();
        if (item == nullptr) continue;
        // Each card moves one step toward 0, and one that gets there is queued for removal. A card
        // already at 0 takes the default branch, so it is neither moved nor queued again. The
        // cases cover positions 1 to 3, so a track with more pivots needs more of them.
        switch (item->PivotNumber) {
            case 1:
                item->PivotNumber = 0;
                removeItem.push_back(item->Name);
                break;
            case 2: item->PivotNumber = 1; break;
            case 3: item->PivotNumber = 2; break;
            default: continue;
        }
        if (view != nullptr) view->MoveItem(item->PivotNumber, *item);
    }
}

// Rebuilds the list without the cards that have arrived and without references whose card is gone.
void UIGuidePresenter::RemoveCompleteItem() {
    std::vector<Engine::Ref<GuideItem>> kept;
    for (const auto& ref : GuideItems) {
        GuideItem* item = ref.get();
        if (item == nullptr) continue;  // a card that no longer exists
        if (std::find(removeItem.begin(), removeItem.end(), item->Name) != removeItem.end()) {
            Engine::Object::Destroy(item->gameObject());
            continue;
        }
        kept.push_back(ref);
    }
    GuideItems = std::move(kept);
    removeItem.clear();
}

void UIGuidePresenter::MakeResistanceItem() {
    // A display that starts again replaces the row it was showing.
    if (IsCoroutineRunning(showingRoutine)) StopCoroutine(showingRoutine);
    // Comes before the check below, so a display without a monster also clears the previous row.
    DestroyResistanceItems();
    if (MonsterSettings == nullptr || ResistanceItemTemplate.empty()) return;
    const auto& properties = MonsterSettings->Propertys();
    const int n = static_cast<int>(properties.size());
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* copy = Engine::Instantiate(ResistanceItemTemplate, Resistance.get());
        if (copy == nullptr) return;
        copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* rect = Engine::UI::RectTransform::Of(*copy)) {
            const float step = rect->sizeDelta().x + kResistanceGap;
            // Centres the row on its parent: three items sit at -step, 0 and +step, two at -step/2
            // and +step/2.
            rect->SetAnchoredPosition({static_cast<float>(i) * step - static_cast<float>(n - 1) * step / 2.0f, -10.0f});
        }
        auto* presenter = copy->GetComponent<UIResistanceItemPresenter>();
        if (presenter == nullptr) presenter = copy->AddComponent<UIResistanceItemPresenter>();
        presenter->SetProperty(properties[static_cast<std::size_t>(i)]);
        presenter->UpdateInfo(MonsterSettings->Level());
        // Items wait hidden until ShowingItems reveals them in turn.
        copy->SetActive(false);
        ResistanceItemList.emplace_back(presenter);
        lastResistance = presenter;
    }
}

void UIGuidePresenter::RunShowingItem() {
    if (IsCoroutineRunning(showingRoutine)) StopCoroutine(showingRoutine);
    showingRoutine = StartCoroutine(ShowingItems(), "ShowingItems");
}

// Two waits pass before the first item and one before each further item, so the third appears
// after four. The loop stays valid across its waits because MakeResistanceItem and HideGuide stop
// this coroutine before they clear the list.
Engine::Routine UIGuidePresenter::ShowingItems() {
    co_await WFS;
    for (std::size_t i = 0; i < ResistanceItemList.size(); ++i) {
        co_await WFS;
        if (UIResistanceItemPresenter* p = ResistanceItemList[i].get()) {
            p->gameObject()->SetActive(true);
            p->SetActivate(true);
        }
    }
    co_await Engine::Wait::Seconds(kResistanceShown);
    for (const auto& ref : ResistanceItemList) {
        if (UIResistanceItemPresenter* p = ref.get()) p->gameObject()->SetActive(false);
    }
    co_await WFS;
    DestroyResistanceItems();
}

// Also called by ShowingItems at its own end, so it must not stop that coroutine; outside callers
// do so first.
void UIGuidePresenter::DestroyResistanceItems() {
    for (const auto& ref : ResistanceItemList) {
        if (UIResistanceItemPresenter* p = ref.get()) Engine::Object::Destroy(p->gameObject());
    }
    ResistanceItemList.clear();
    lastResistance = nullptr;
}

}  // namespace VeldmarkStudio::Brannock
