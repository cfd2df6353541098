#pragma once
// The counter of pick-ups left in the round. One for the whole run: the first copy keeps itself
// across scene loads, a later copy removes its own object.
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI::MVP {

class UIItemCountView final : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kBounceScale = 2.0f;
    static constexpr float kBounceSeconds = 0.2f;

    Engine::Ref<Engine::UI::Text> RemainCount;
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup;  // its own object's, when not set

    void UpdateView(std::string_view text);
    // Scale reset to 1, up to 2 and back (in-out sine); a running bounce is cancelled first.
    void BounceCount();
    void SetActivate(bool value);

protected:
    void Awake() override;
};

class UIItemCountPresent final : public Engine::Component {
public:
    static UIItemCountPresent* Instance;

    Engine::Ref<UIItemCountView> View;
    int CurrentCount = 0;
    int MaxCount = 0;

    void SetMaxCount(int maxCount);
    // One more pick-up collected: the count goes down by one, below 0 too (a gem beyond the
    // round's four shows as -1).
    void UpdateInfo();
    void SetActivate(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock::UI::MVP
