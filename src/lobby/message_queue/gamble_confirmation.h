#pragma once
// The gamble asks before it takes its gems: pressing the research popup's gamble button opens the
// gamble confirmation with that card, whose Yes pays and starts it.
#include "cards/research/research_hooks.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class PopupOpener;
}

namespace VeldmarkStudio::Brannock {

class GambleConfirmation final : public Engine::Component, public IResearchConfirmations {
public:
    bool ConfirmGamble(CardSetting& card) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UI::PopupOpener> opener_;
};

}  // namespace VeldmarkStudio::Brannock
