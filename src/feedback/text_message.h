#pragma once
// The big combat messages: "HIT", "CRIT", "COIN", "XP" or "GEM" and a number popping up near the
// middle of the screen with a short pulse, then fading. The manager cycles through a fixed set of
// labels, so a burst of hits cuts the oldest message short instead of making new ones.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "player/weapons/weapon_hooks.h"

namespace Engine::UI {
class Text;
}

namespace VeldmarkStudio::Brannock::UI {

class TextMessage final : public Engine::Component {
public:
    enum class State : std::uint8_t { NoWorking = 0, Working = 1 };

    static inline TextMessage* Instance = nullptr;  // the last one made
    static constexpr int kTypeCount = 5;
    static constexpr float kPulseTime = 0.075f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr int kOffsetMin = -25;   // anchored position, each axis, inclusive
    static constexpr int kOffsetMax = 49;

    TextMessage() { stringBuilder.reserve(24); }
    TextMessage(const TextMessage& other);
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    Engine::Ref<Engine::UI::Text> text;
    std::string stringBuilder;
    std::array<std::string, kTypeCount> prefix{"HIT ", "CRIT ", "COIN ", "XP ", "GEM "};
    std::array<int, 2> pontSizes{90, 115};
    State MessageState = State::NoWorking;

    // The colour of a message type (white for a type outside the table).
    [[nodiscard]] static Engine::Color TypeColor(int type);

    void Show(int damage, int type, float endValue);
    void ForceStop();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FadeOut();
    void Finish();
    Engine::Tween scale_;
    Engine::Tween fade_;
};

class TextMessageManager final : public Engine::Component, public IDamageMessage {
public:
    static inline TextMessageManager* Instance = nullptr;

    TextMessageManager() = default;
    TextMessageManager(const TextMessageManager& other)
        : Engine::Component(other), TextMessageList(other.TextMessageList), textMessageIndex(other.textMessageIndex),
          UseDevelopmentKeys(other.UseDevelopmentKeys) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::vector<Engine::Ref<TextMessage>> TextMessageList;
    int textMessageIndex = 0;
    // The key 1 shows a random critical message (a development aid; a stage turns it off).
    bool UseDevelopmentKeys = true;

    // type: 0 hit, 1 critical, 2 coin, 3 experience, 4 gem; endValue is the pulse's end scale.
    void Show(int damage, int type, float endValue);
    // A projectile hit (the weapons' end).
    void Show(int damage, bool critical, float endValue) override { Show(damage, critical ? 1 : 0, endValue); }
    [[nodiscard]] int GetNextTextMessageIndex();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace VeldmarkStudio::Brannock::UI
