/*
 * Puts ready-made texts and a bar value on widgets that may be unset; the bar is set silently so
 * that it does not fire its own listener.
 */
#include "economy/experience/exp_view.h"

#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void ExpView::UpdateLevel(std::string_view level) {
    if (Engine::UI::Text* t = Level.get()) t->SetText(level);
}

void ExpView::UpdateExp(std::string_view exp) {
    if (Engine::UI::Text* t = Exp.get()) t->SetText(exp);
}

void ExpView::UpdateExpSlider(float value) {
    if (Engine::UI::Slider* s = ExpSlider.get()) s->SetValueWithoutNotify(value);
}

}  // namespace VeldmarkStudio::Brannock
