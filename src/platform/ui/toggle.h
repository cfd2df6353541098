#pragma once
// A switch. Clicking an interactable toggle flips isOn and raises onValueChanged once;
// SetIsOn does the same from code when the value changes; SetIsOnWithoutNotify changes it
// silently (a settings screen showing stored values). Its graphic (the check mark) is shown
// while on. Toggles in one ToggleGroup exclude each other.
#include <memory>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    explicit Toggle(bool isOn) : isOn_(isOn) {}
    Toggle(const Toggle& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    UiEvent<bool> onValueChanged{this};

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Changes the value; raises onValueChanged when it differs.
    void SetIsOn(bool value);
    // Changes the value without raising anything.
    void SetIsOnWithoutNotify(bool value);

    [[nodiscard]] Graphic* graphic() const { return graphic_.Get(*this); }
    void SetGraphic(Graphic* checkmark);
    [[nodiscard]] ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    ChildRef<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup final : public Component {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff_(other.allowSwitchOff_) {}
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    [[nodiscard]] bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
    [[nodiscard]] bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    [[nodiscard]] const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace Engine::UI
