/*
 * Runs two card popups. In the deck picker a click on a pool item sends its picture name to
 * CardSelectHandler, which writes it into the slot at SelectedPivotIndex and moves on; Undo steps
 * back. Cards are matched by picture name there, so two pool items with the same picture count as
 * one card. In the reward picker toggles, items and cardSettings are joined by position: a toggle
 * switched on highlights the item and shows the texts of the card at its own index.
 */
#include "cards/card_pickers.h"

#include <algorithm>
#include <string>

#include "cards/card_property.h"
#include "cards/card_setting.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace VeldmarkStudio::Brannock {

// ---------------------------------------------------------------- deck picker item

void CardUIController::Awake() {
    if (Image.get() == nullptr) {
        if (Engine::Transform* icon = transform()->Find(IconName)) Image = icon->gameObject()->GetComponent<Engine::UI::Image>();
    }
    if (Background.get() == nullptr) {
        if (Engine::Transform* back = transform()->Find("Background")) Background = back->gameObject()->GetComponent<Engine::UI::Image>();
    }
    // Blick starts from and returns to the colour read here, whatever Selected or Unselected has
    // set since.
    if (Engine::UI::Image* back = Background.get()) backgroundColor_ = back->color();
}

void CardUIController::Selected() {
    if (Engine::UI::Image* back = Background.get()) back->SetColor(kSelectedColor);
}

void CardUIController::Unselected() {
    if (Engine::UI::Image* back = Background.get()) back->SetColor(kUnselectedColor);
}

void CardUIController::SetSprite(std::string_view sprite) {
    if (Engine::UI::Image* image = Image.get()) {
        image->SetSprite(sprite);
        // Comes after SetSprite because the size is taken from the new picture.
        image->SetNativeSize();
    }
}

std::string_view CardUIController::Sprite() const {
    const Engine::UI::Image* image = Image.get();
    return image != nullptr ? std::string_view(image->sprite()) : std::string_view();
}

void CardUIController::Blick() {
    Engine::UI::Image* back = Background.get();
    if (back == nullptr) return;
    // A flash still running is stopped and the colour reset first, so a quick second click does
    // not start from a half-red background. Two yoyo loops of 0.1 s are one way to red and one
    // back.
    Engine::Tween::KillTweensOf(back);
    back->SetColor(backgroundColor_);
    const Engine::Color restore = backgroundColor_;
    Engine::Tween::ColorTo(back, kBlinkColor, kBlinkSeconds)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .OnComplete([back, restore] { back->SetColor(restore); });
}

void CardUIController::OnPointerClick(Engine::UI::PointerEventData& e) {
    if (e.button != 0) return;
    CardSelectEvent.Invoke(Sprite());
}

// ---------------------------------------------------------------- deck picker

void CardSelectPopupController::Start() { StartCoroutine(Collect(), "CollectCards"); }

// Started once by Start. Until the wait is over no pool item has a listener, so clicks place
// nothing. The gathering takes direct children, inactive ones included, and skips those without a
// CardUIController, so an index in a list can differ from the child index.
Engine::Routine CardSelectPopupController::Collect() {
    co_await Engine::Wait::Seconds(kCollectDelay);
    const auto gather = [](Engine::UI::RectTransform* row, std::vector<Engine::Ref<CardUIController>>& into) {
        into.clear();
        if (row == nullptr) return;
        for (int i = 0; i < row->transform()->childCount(); ++i) {
            if (auto* item = row->transform()->GetChild(i)->gameObject()->GetComponent<CardUIController>()) into.emplace_back(item);
        }
    };
    gather(SelectedCardsRoot.get(), SelectedCards);
    gather(SelectCardRoot.get(), SelectCards);
    for (const auto& item : SelectCards) item->CardSelectEvent.AddListener(this, &CardSelectPopupController::CardSelectHandler);
    for (const auto& slot : SelectedCards) slot->SetSprite(DefalutSprite);
    UpdateText();
}

CardUIController* CardSelectPopupController::SlotShowing(std::string_view sprite) const {
    for (const auto& slot : SelectedCards) {
        if (CardUIController* s = slot.get(); s != nullptr && s->Sprite() == sprite) return s;
    }
    return nullptr;
}

CardUIController* CardSelectPopupController::PoolItemShowing(std::string_view sprite) const {
    for (const auto& item : SelectCards) {
        if (CardUIController* s = item.get(); s != nullptr && s->Sprite() == sprite) return s;
    }
    return nullptr;
}

void CardSelectPopupController::UpdateText() {
    if (Engine::UI::Text* t = SelectedCardText.get()) t->SetText(std::to_string(SelectedPivotIndex) + " / " + std::to_string(MaxSelectedCard));
}

void CardSelectPopupController::CardSelectHandler(std::string_view sprite) {
    // The name is copied: the slot about to change may be the one holding it.
    const std::string name(sprite);
    // Tested before isFull, so that picking a duplicate still flashes its slot when the deck is
    // full.
    if (CardUIController* placed = SlotShowing(name)) {
        placed->Blick();
        ScrollTo(name);
        Engine::Debug::Log("중복된 카드가 존재한다.");
        return;
    }
    if (isFull) {
        Engine::Debug::Log("카드가 꽉차서 선택 불가");
        return;
    }
    // MaxSelectedCard can exceed the number of slots. With a limit of 11 and 10 slots, the
    // eleventh pick has index 10 and stops here, leaving the counter at 10 / 11.
    if (SelectedPivotIndex < 0 || SelectedPivotIndex >= static_cast<int>(SelectedCards.size())) return;
    if (CardUIController* slot = SelectedCards[static_cast<std::size_t>(SelectedPivotIndex)].get()) slot->SetSprite(name);
    if (CardUIController* item = PoolItemShowing(name)) item->Selected();
    ScrollTo(name);
    ++SelectedPivotIndex;
    // With a limit of 10, the tenth pick fills index 9, moves the pivot to 10 and sets isFull.
    if (SelectedPivotIndex >= MaxSelectedCard) {
        SelectedPivotIndex = MaxSelectedCard;
        isFull = true;
    }
    UpdateText();
}

void CardSelectPopupController::Undo() {
    // The pivot is the next free slot, so the last card sits one before it: pivot 3 clears slot 2.
    // At pivot 0 the index stays 0 and never goes negative.
    const int index = std::max(SelectedPivotIndex - 1, 0);
    if (index < static_cast<int>(SelectedCards.size())) {
        if (CardUIController* slot = SelectedCards[static_cast<std::size_t>(index)].get()) {
            // Copied before the slot is reset, since the old name is what finds the pool item to
            // unmark.
            const std::string former(slot->Sprite());
            slot->SetSprite(DefalutSprite);
            if (CardUIController* item = PoolItemShowing(former)) item->Unselected();
            ScrollTo(former);
        }
    }
    SelectedPivotIndex = index;
    isFull = false;
    UpdateText();
}

void CardSelectPopupController::UpdateSelectedCardsHandler() {
    // Raises the limit only; no slot is created or activated here, and a mismatch with the active
    // children is just logged. A full 10 / 10 becomes 10 / 11, and the next pick goes to index 10.
    ++MaxSelectedCard;
    isFull = false;
    int active = 0;
    if (Engine::UI::RectTransform* row = SelectedCardsRoot.get()) {
        for (int i = 0; i < row->transform()->childCount(); ++i) active += row->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    }
    if (active != MaxSelectedCard) Engine::Debug::Log("실제 카드와 수치상 카드가 다릅니다 확인해주세요!!");
    UpdateText();
}

void CardSelectPopupController::ScrollTo(std::string_view sprite) {
    Engine::UI::RectTransform* row = SelectedCardsRoot.get();
    if (row == nullptr) return;
    int active = 0;
    for (int i = 0; i < row->transform()->childCount(); ++i) active += row->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    const auto* grid = row->gameObject()->GetComponent<Engine::UI::GridLayoutGroup>();
    const float w = grid != nullptr ? grid->cellSize().x + grid->spacing().x : 0.0f;
    int index = -1;
    for (std::size_t i = 0; i < SelectedCards.size(); ++i) {
        if (const CardUIController* s = SelectedCards[i].get(); s != nullptr && s->Sprite() == sprite) {
            index = static_cast<int>(i);
            break;
        }
    }
    // Offsets count from slot active / 2, an integer division. With w 100, 10 active slots and
    // MaxSelectedCard 10 the bound is 150: slot 4 gives 100, slot 5 gives 0, and slot 9 gives
    // -400, held at -150. Without a grid w is 0 and the row goes to x 0.
    const float bound = w * 0.5f * static_cast<float>(MaxSelectedCard - 7);
    const float x = Engine::Mathf::Clamp(w * static_cast<float>(active / 2 - index), -bound, bound);
    row->SetAnchoredPosition({x, row->anchoredPosition().y});
}

// ---------------------------------------------------------------- reward picker

void SelectItem::Selected() {
    // The selected colour is entry 1, so a list with fewer than two entries leaves the image as it
    // is.
    if (Engine::UI::Image* f = Fill.get(); f != nullptr && FillColors.size() > 1) f->SetColor(FillColors[1]);
    if (Engine::UI::Image* o = Outline.get(); o != nullptr && OutlineColors.size() > 1) o->SetColor(OutlineColors[1]);
}

void SelectItem::Released() {
    if (Engine::UI::Image* f = Fill.get(); f != nullptr && !FillColors.empty()) f->SetColor(FillColors[0]);
    if (Engine::UI::Image* o = Outline.get(); o != nullptr && !OutlineColors.empty()) o->SetColor(OutlineColors[0]);
}

void SelectItem::Show(std::string_view sprite, Engine::Color tint, float scale) {
    Engine::UI::Image* picture = Picture.get();
    if (picture == nullptr) return;
    picture->SetSprite(sprite);
    picture->SetColor(tint);
    picture->SetNativeSize();
    picture->transform()->SetLocalScale(Engine::Vector3::one() * scale);
}

// Releases every item first, so at most one stays highlighted; a negative index leaves none. The
// item is marked here as well as in the toggle's listener, so the highlight also works without the
// reward popup.
void CardSelectionController::Select(int index) {
    for (const auto& item : SelectItems) {
        if (SelectItem* i = item.get()) i->Released();
    }
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at < Toggles.size()) {
        if (Engine::UI::Toggle* t = Toggles[at].get()) t->SetIsOn(true);
    }
    if (at < SelectItems.size()) {
        if (SelectItem* i = SelectItems[at].get()) i->Selected();
    }
}

void CardRewardSelectPopupController::Awake() {
    CardSelectionController* selection = CardSelection.get();
    if (selection == nullptr) return;
    // Stops at the shorter list, so surplus items keep the look they have from content.
    for (std::size_t k = 0; k < selection->SelectItems.size() && k < cardSettings.size(); ++k) {
        const CardSetting* card = cardSettings[k];
        if (SelectItem* item = selection->SelectItems[k].get(); item != nullptr && card != nullptr) {
            item->Show(card->sprite, card->iconColor, card->scale);
        }
    }
    for (std::size_t k = 0; k < selection->Toggles.size(); ++k) {
        Engine::UI::Toggle* toggle = selection->Toggles[k].get();
        if (toggle == nullptr) continue;
        const int index = static_cast<int>(k);
        toggle->onValueChanged.AddListener([this, index](bool on) {
            // A toggle going off is ignored; otherwise it could release the item just chosen and
            // show its own card again.
            if (!on) return;
            if (CardSelectionController* s = CardSelection.get()) {
                const auto at = static_cast<std::size_t>(index);
                for (const auto& item : s->SelectItems) {
                    if (SelectItem* i = item.get()) i->Released();
                }
                if (at < s->SelectItems.size()) {
                    if (SelectItem* i = s->SelectItems[at].get()) i->Selected();
                }
            }
            ShowCard(index);
        });
    }
}

// An index out of range or a null card leaves the previous texts in place. Levels are stored from
// 0 and shown from 1, so level 0 reads "LV 1", while the properties get the stored level.
void CardRewardSelectPopupController::ShowCard(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cardSettings.size()) return;
    const CardSetting* card = cardSettings[static_cast<std::size_t>(index)];
    if (card == nullptr) return;
    if (Engine::UI::Text* t = title.get()) t->SetText("LV " + std::to_string(card->level + 1) + "\n" + card->title);
    if (Engine::UI::Text* t = stack.get()) {
        t->SetText("Durability : [" + std::to_string(card->durability) + "/" + std::to_string(card->maxDurability) + "]");
    }
    if (Engine::UI::Text* t = contexts.get()) {
        std::string text;
        for (const CardProperty* property : card->Properties) {
            if (property != nullptr) text += property->GetCompletedDescripsion(card->level) + "\n";
        }
        t->SetText(text);
    }
}

}  // namespace VeldmarkStudio::Brannock
