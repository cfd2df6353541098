#pragma once
// Full-screen colour pulses: the red flash of a player hit, the flash of every shot, the glow of
// a heal and of a pick-up. Each is a screen-sized image that is shown, faded towards a peak and
// back as a yo-yo, and hidden when the pulse ends; a new pulse restarts a running one.
#include <memory>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "player/controller/player_hooks.h"
#include "player/weapons/weapon_hooks.h"

namespace Engine::UI {
class Image;
}

namespace VeldmarkStudio::Brannock::UI {

struct PulseShape {
    float peak = 0.8f;   // opacity reached at the end of the first leg
    float time = 0.2f;   // seconds per leg
    int loops = 2;       // legs, as a yo-yo
    Engine::Ease ease = Engine::Ease::InOutSine;
};

class ScreenEffect : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Screen;
    Engine::Color Color = Engine::Color::white();

    void Show();
    [[nodiscard]] virtual PulseShape Shape() const = 0;
    [[nodiscard]] bool IsShowing() const { return pulse_.IsActive(); }

protected:
    ScreenEffect() = default;
    ScreenEffect(const ScreenEffect& other) : Engine::Component(other), Screen(other.Screen), Color(other.Color) {}
    void Awake() override;

private:
    Engine::Tween pulse_;
};

class DamageEffect final : public ScreenEffect, public IDamageEffect {
public:
    DamageEffect() = default;
    DamageEffect(const DamageEffect& other)
        : ScreenEffect(other), endValue(other.endValue), duration(other.duration), loops(other.loops) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    float endValue = 0.8f;
    float duration = 0.2f;
    int loops = 4;

    void Show() override { ScreenEffect::Show(); }
    [[nodiscard]] PulseShape Shape() const override { return {endValue, duration, loops, Engine::Ease::InOutSine}; }
};

// Fades out from its colour on every shot.
class FlashEffect final : public ScreenEffect, public IShotFlash {
public:
    FlashEffect() = default;
    FlashEffect(const FlashEffect& other) : ScreenEffect(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    void Show() override { ScreenEffect::Show(); }
    [[nodiscard]] PulseShape Shape() const override { return {0.0f, 0.1f, 1, Engine::Ease::OutCubic}; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

class HealEffect final : public ScreenEffect {
public:
    HealEffect() = default;
    HealEffect(const HealEffect& other) : ScreenEffect(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    [[nodiscard]] PulseShape Shape() const override { return {0.8f, 0.3f, 2, Engine::Ease::InOutSine}; }
};

class GainItemEffect final : public ScreenEffect {
public:
    GainItemEffect() = default;
    GainItemEffect(const GainItemEffect& other) : ScreenEffect(other) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    [[nodiscard]] PulseShape Shape() const override { return {0.35f, 0.3f, 2, Engine::Ease::InOutSine}; }
};

}  // namespace VeldmarkStudio::Brannock::UI
