#pragma once
// The stamina gauge drawn with the bar package (a Bar on the same object), until the player's
// head-up display shows it among its own bars.
#include <memory>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "player/stamina/i_stamina_view.h"

namespace Engine {
class Bar;
}

namespace VeldmarkStudio::Brannock::Stamina {

class StaminaBarView final : public Engine::Component, public IStaminaView {
public:
    void UpdateMaxStamina(int maxStamina) override;
    void UpdateStamina(int stamina) override;

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Bar> bar_;
};

}  // namespace VeldmarkStudio::Brannock::Stamina
