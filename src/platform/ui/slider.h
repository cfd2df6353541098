#pragma once
// A slider between minValue and maxValue. Pressing or dragging it (when draggable and
// interactable) sets the value from the pointer's place along its track; SetValue does it from
// code. onValueChanged is raised once per actual change. Its fill rectangle grows with the value
// and its handle follows it (both optional).
#include <cstdint>
#include <memory>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Engine::UI {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IDragHandler {
public:
    Slider() = default;
    Slider(const Slider& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    UiEvent<float> onValueChanged{this};

    [[nodiscard]] float minValue() const { return min_; }
    [[nodiscard]] float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    // Values are rounded to whole numbers.
    [[nodiscard]] bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool value);

    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds when wholeNumbers) and raises onValueChanged if the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a share of the range (0 at minValue, 1 at maxValue).
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float n);

    [[nodiscard]] SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    [[nodiscard]] bool draggable() const { return draggable_; }
    void SetDraggable(bool value) { draggable_ = value; }

    [[nodiscard]] RectTransform* fillRect() const { return fill_.Get(*this); }
    void SetFillRect(RectTransform* r);
    [[nodiscard]] RectTransform* handleRect() const { return handle_.Get(*this); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void Awake() override;

private:
    void Set(float v, bool notify);
    [[nodiscard]] float Clean(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
    bool draggable_ = true;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    ChildRef<RectTransform> fill_;
    ChildRef<RectTransform> handle_;
};

}  // namespace Engine::UI
