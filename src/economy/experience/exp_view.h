#pragma once
// The player level badge: the level, the XP within it and a bar of how far the next level is.
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Slider;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class ExpView final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Slider> ExpSlider;
    Engine::Ref<Engine::UI::Text> Level;
    Engine::Ref<Engine::UI::Text> Exp;

    void UpdateLevel(std::string_view level);
    void UpdateExp(std::string_view exp);
    void UpdateExpSlider(float value);
    void ExpSliderListener(float value) { UpdateExpSlider(value); }
};

}  // namespace VeldmarkStudio::Brannock
