#pragma once
// The bot: plays as a person would, through the input seam only. Every frame, as the input
// latches, it looks at the screen (the player, the monsters, which buttons are up) and answers
// with touches: one finger on the "Move" stick, kiting; another tapping the buttons it wants
// (a card, the confirm, the air strike, a revival, the doubled reward); keys where a screen is
// driven by keys (the fight scene). It never calls the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/kiting.h"
#include "autoplay/lobby_policy.h"
#include "autoplay/stage_controls.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/random/random.h"

namespace Brannock::App::Autoplay {

class AutoplayBot final : public Engine::IInputSource {
public:
    // `seed` drives the bot's own choices (which card), apart from the game's random stream. With
    // `lobby` it also plays the title and the lobby between stages (see LobbyPolicy).
    AutoplayBot(std::uint32_t seed, StageControls controls, std::optional<LobbyControls> lobby = std::nullopt);

    void Pump(Engine::InputSystem& input) override;

    // Taps made so far (for tests and the log).
    [[nodiscard]] int taps() const { return taps_; }
    [[nodiscard]] int keyPresses() const { return keyPresses_; }

private:
    // Each returns true when it used the tapping finger (or a key) this frame.
    bool PressButtons(Engine::InputSystem& input);
    bool PressCards(Engine::InputSystem& input);
    bool PressFightKeys(Engine::InputSystem& input);
    void Steer(Engine::InputSystem& input);
    void Tap(Engine::InputSystem& input, Engine::Vector2 at, int cooldownFrames);
    void Key(Engine::InputSystem& input, Engine::KeyCode key, int cooldownFrames);
    void LiftStick(Engine::InputSystem& input);

    StageControls controls_;
    std::optional<LobbyPolicy> lobby_;
    Engine::RandomGenerator rng_;
    std::int64_t frame_ = 0;

    // The tapping finger and the key: pressed in one frame, released in the next.
    bool tapDown_ = false;
    Engine::Vector2 tapAt_{};
    std::optional<Engine::KeyCode> keyDown_;
    int cooldown_ = 0;
    int taps_ = 0;
    int keyPresses_ = 0;

    // The card choice on screen: which slot was picked, and when.
    bool cardPicked_ = false;
    bool confirmed_ = false;
    std::int64_t cardPickedAt_ = 0;
    int cardPopupSeenFor_ = 0;

    // The stick finger.
    bool stickDown_ = false;
    Engine::Vector2 stickCentre_{};
    Engine::Vector2 stickAt_{};
    Engine::Vector2 heading_{};
    std::optional<Engine::Vector2> home_;
    float circling_ = 1.0f;
    Engine::Vector2 lastCheckPosition_{};
    std::int64_t lastCheckFrame_ = 0;
    int fightStartDelay_ = 0;
    int lastAlive_ = -1;
    std::vector<Engine::Vector2> monsters_;
    std::vector<Engine::Vector2> slots_;
    std::int64_t quietSince_ = 0;
};

}  // namespace Brannock::App::Autoplay
