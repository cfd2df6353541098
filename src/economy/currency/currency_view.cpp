/*
 * Puts a balance on screen through two optional references, text and canvas group; a method whose
 * reference is null does nothing.
 */
#include "economy/currency/currency_view.h"

#include "economy/currency/currency_rules.h"
#include "platform/runtime/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void CurrencyView::UpdateValue(std::int32_t value) {
    Engine::UI::Text* text = Text.get();
    if (text == nullptr) return;
    text->SetText(Currency::FormatBalance(value));
    Engine::Transform* t = text->transform();
    // A pulse still running from the last change ends at its rest size before the next starts.
    (void)Engine::Tween::KillTweensOf(t);
    // The yoyo returns to the scale it started from, so a pulse cut off at 1.3 would otherwise
    // leave the text resting there.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Tween::Scale(t, 1.5f, 0.1f).SetLoops(2, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine).SetLink(t);
}

void CurrencyView::SetActive(bool value) {
    Engine::UI::CanvasGroup* group = CanvasGroup.get();
    if (group == nullptr) return;
    group->SetBlocksRaycasts(value);
    // Follows the flag too, so an inactive counter heeds its parent groups again.
    group->SetIgnoreParentGroups(value);
    group->SetAlpha(value ? 1.0f : 0.25f);
}

}  // namespace VeldmarkStudio::Brannock
