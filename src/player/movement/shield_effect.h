#pragma once
// The shield shown around an immortal player: a copy of Template under the player, hidden until
// the stage's immortality switch shows it.
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class GameObject;
}

namespace VeldmarkStudio::Brannock::Player {

class ShieldEffect final : public Engine::Component {
public:
    std::string Template;
    Engine::Ref<Engine::GameObject> Shield;

    void SetActive(bool value);

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
};

}  // namespace VeldmarkStudio::Brannock::Player
