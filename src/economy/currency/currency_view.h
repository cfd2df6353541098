#pragma once
// A balance on screen: the number, pulsing when it changes, and dimmed while the counter is not
// usable. CoinView and GemView are the same view under their own names.
#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class CurrencyView : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Text;
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;

    // Shows the value and pulses the text (to 1.5 times and back twice over 0.2 s).
    void UpdateValue(std::int32_t value);
    // Usable: opaque, takes input on its own; unusable: a quarter opaque and passes input by.
    void SetActive(bool value);
};

class CoinView final : public CurrencyView {
public:
    void UpdateCoin(std::int32_t value) { UpdateValue(value); }
};

class GemView final : public CurrencyView {
public:
    void UpdateGem(std::int32_t value) { UpdateValue(value); }
};

}  // namespace VeldmarkStudio::Brannock
