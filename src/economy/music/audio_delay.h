#pragma once
// A developer's readout: the seconds since it started, on a text, to line sounds up against.
#include <array>

#include "platform/runtime/engine.h"

namespace Engine {
class AudioSystem;
namespace UI {
class Text;
}
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class AudioDelay final : public Engine::Component {
public:
    Engine::AudioSystem* audio = nullptr;
    Engine::Ref<Engine::UI::Text> text;

    [[nodiscard]] float elapsed() const { return elapsedTime; }

protected:
    void Awake() override;
    void Update() override;

private:
    float elapsedTime = 0.0f;
    std::array<char, 32> shown{};
};

}  // namespace VeldmarkStudio::Brannock
