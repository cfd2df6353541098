/*
 * Adapts the screen feedback components to the small interfaces the progression code calls.
 * InstallFeedbackLinks puts the message link and a fly-to-screen factory into the current
 * ProgressionHooks, while GainFlashOf wraps a single gain effect on request. The component links
 * hold references to their targets and forward calls to them.
 */
#include "progression/feedback_links.h"

#include "feedback/move_to_ui_target.h"
#include "feedback/screen_effects.h"
#include "feedback/text_message.h"
#include "platform/runtime/game_object.h"
#include "progression/progression_hooks.h"

namespace VeldmarkStudio::Brannock {

namespace {

// Sits beside the pick-up's fly-to-screen component and speaks for it.
class FlyToScreenLink final : public Engine::Component, public IFlyToScreen {
public:
    // Set by AddFlyToScreen right after the link is added; Move does nothing while it is empty.
    Engine::Ref<MoveToUITarget> Mover;
    void Move() override {
        if (MoveToUITarget* m = Mover.get()) m->Move();
    }
    Engine::Event<>& MoveCompleteEvent() override { return Mover.get()->MoveCompleteEvent; }
};

class GainFlashLink final : public Engine::Component, public IGainFlash {
public:
    Engine::Ref<UI::GainItemEffect> Effect;
    void Show() override {
        if (UI::GainItemEffect* e = Effect.get()) e->Show();
    }
};

// The scene's big messages, whichever manager is current.
class BigMessagesLink final : public IBigMessages {
public:
    void Show(int value, int type, float endValue) override {
        // Looked up on each call, so a manager that replaces another is picked up; with none the
        // message is dropped.
        if (UI::TextMessageManager* manager = UI::TextMessageManager::Instance) manager->Show(value, type, endValue);
    }
};

}  // namespace

void InstallFeedbackLinks() {
    // Static because the hooks keep its address after this function returns.
    static BigMessagesLink messages;
    ProgressionHooks& hooks = ProgressionHooks::Current();
    hooks.BigMessages = &messages;
    hooks.AddFlyToScreen = [](Engine::GameObject& item, Engine::Transform* target) -> IFlyToScreen* {
        auto* mover = item.AddComponent<MoveToUITarget>();
        mover->Target = target;
        auto* link = item.AddComponent<FlyToScreenLink>();
        link->Mover = mover;
        return link;
    };
}

IGainFlash* GainFlashOf(UI::GainItemEffect* effect) {
    if (effect == nullptr) return nullptr;
    auto* link = effect->gameObject()->AddComponent<GainFlashLink>();
    link->Effect = effect;
    return link;
}

}  // namespace VeldmarkStudio::Brannock
