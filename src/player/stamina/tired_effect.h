#pragma once
// The screen tint of a tired player: a full-screen image that pulses up to endValue opacity and
// back, 0.2 s each way, for as long as the player is tired, and fades out when rested again.
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Image;
}

namespace VeldmarkStudio::Brannock::UI {

class TiredEffect final : public Engine::Component {
public:
    // The scene's tint (set when created; cleared when that one goes).
    static TiredEffect* Instance;

    Engine::Ref<Engine::UI::Image> Screen;
    Engine::Color Color{0.65f, 0.05f, 0.05f, 0.0f};
    float endValue = 0.6f;
    float duration = 0.2f;

    // Shows the screen and pulses it, endlessly.
    void Show();
    // Fades out from wherever the pulse is and then hides the screen.
    void Stop();

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock::UI
