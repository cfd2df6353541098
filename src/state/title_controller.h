#pragma once
// The title screen's own component: shows "V " and the build's version, and the load indicator
// that stays up while the start-up services sign in.
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Text;
}

namespace VeldmarkStudio::Brannock {

class TitleController final : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> Version;
    Engine::Ref<Engine::GameObject> LoadIndicator;

    // Shows or hides the load indicator.
    void SetIndicator(bool on);

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock
