/*
 * Switches toggles on and off and keeps the members of a group exclusive. Clicks and both setters
 * end in Set, which checks the group's rule, stores the value, has the group switch the others
 * off, updates the check mark and raises the event last. The group holds plain pointers, entered
 * in Awake or SetGroup and taken out in OnDestroy.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace Engine::UI {

// The copy names the same group but is not in its list until its own Awake runs.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), onValueChanged(other.onValueChanged, this), isOn_(other.isOn_), graphic_(other.graphic_, other), group_(other.group_) {}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* g = group_.get()) g->Add(this);
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Remove(this);
    Selectable::OnDestroy();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* checkmark) {
    graphic_.Set(checkmark);
    UpdateGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Remove(this);
    group_ = group;
    if (group != nullptr) {
        group->Add(this);
        // A toggle that joins while on wins: the others go off without raising their events.
        if (isOn_) group->TurnedOn(this, false);
    }
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group_.get();
    // In a group that must keep one toggle on, the one that is on cannot be switched off.
    if (!value && g != nullptr && !g->allowSwitchOff() && isOn_) {
        // With A and B both on, A may go off because B remains; after that B is refused.
        bool otherOn = false;
        for (const Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn) return;
    }
    if (value == isOn_) return;
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on.
    isOn_ = value;
    if (g != nullptr && value) g->TurnedOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* check = graphic()) check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

// Writes isOn_ directly, so the keep-one-on rule in Set does not apply here.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i];
        if (!t->isOn_) continue;
        t->isOn_ = false;
        t->UpdateGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Add(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Remove(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::TurnedOn(Toggle* t, bool notify) {
    // A listener may change the list, so the size is read again on each step.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* other = toggles_[i];
        if (other == t || !other->isOn_) continue;
        other->isOn_ = false;
        other->UpdateGraphic();
        if (notify) other->onValueChanged.Invoke(false);
    }
}

}  // namespace Engine::UI
