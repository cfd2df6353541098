#pragma once
// The wave counter: "ROUND n", the round's kills against its monsters, and a big number of
// monsters still to kill that bounces on every kill. The spawn schedule fills it; the stage hides
// it when the round ends.
#include <memory>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "state/monster_spawn_schedule_manager.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI::MVP {

class UIWaveCountView final : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kBounceScale = 2.0f;
    static constexpr float kBounceSeconds = 0.2f;

    UIWaveCountView() = default;
    UIWaveCountView(const UIWaveCountView& other)
        : Engine::Component(other), Title(other.Title), Count(other.Count), RemainCount(other.RemainCount) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> Title;
    Engine::Ref<Engine::UI::Text> Count;
    Engine::Ref<Engine::UI::Text> RemainCount;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;

    void UpdateView(const std::string& count, const std::string& remainCount);
    void WaveCount(int count);
    void BounceCount();
    void SetActivate(bool value);

protected:
    void Awake() override;
};

class UIWaveCountPresent final : public Engine::Component, public IWaveCountPresent {
public:
    UIWaveCountPresent() = default;
    UIWaveCountPresent(const UIWaveCountPresent& other) : Engine::Component(other), View(other.View) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<UIWaveCountView> View;
    int CurrentCount = 0;
    int MaxCount = 0;
    int remianCount = 0;

    void UpdateInfo(int currentCount, int maxCount, int round);
    void UpdateInfo(int currentCount);
    void SetActivate(bool value);
    [[nodiscard]] bool IsShown() const { return shown_; }

    // IWaveCountPresent (the spawn schedule).
    // A new wave also brings the panel back after the between-rounds popup hid it.
    void ShowWave(int dead, int total, int wave) override;
    void SetDead(int dead) override { UpdateInfo(dead); }

private:
    bool shown_ = true;
};

}  // namespace VeldmarkStudio::Brannock::UI::MVP
