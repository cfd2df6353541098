#include "autoplay/autoplay_bot.h"

#include <nlohmann/json.hpp>
#include <cmath>
#include <vector>

#include "autoplay/screen_reader.h"
#include "monsters/entity/monster_list.h"
#include "platform/input/joystick.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"
#include "platform/store/store.h"
#include "platform/ui/event_system.h"

namespace Brannock::App::Autoplay {

namespace {

using Engine::InputEvent;
using Engine::InputEventType;
using Engine::Vector2;
using Engine::Vector3;

constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;
// A person's pace: a look at the field every tenth of a second, a press at most every 0.4 s.
constexpr int kDecisionFrames = 6;
constexpr int kPressCooldown = 24;
// How long the bot looks at a card choice before confirming it.
constexpr int kCardThinkFrames = 30;
// Fifteen seconds with the same monsters alive: the rest are out of reach.
constexpr std::int64_t kQuietFrames = 900;
// Of the stick's radius: a firm push without pinning it to the rim.
constexpr float kStickPush = 0.9f;

Vector2 Ground(Vector3 p) { return {p.x, p.z}; }

// Free walking distance along a heading: props and barriers by a ray at knee height, the edge of
// the walkable ground by the navigation mesh.
float FreeDistance(Vector3 from, Vector2 heading, float max) {
    static const Engine::LayerMask blockers = Engine::MaskOf(Engine::Layers::Props) | Engine::MaskOf(Engine::Layers::Barrier) |
                                              Engine::MaskOf(Engine::Layers::DoNotEnterSign);
    const Vector3 dir{heading.x, 0.0f, heading.y};
    float free = max;
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(from + Vector3{0.0f, 0.5f, 0.0f}, dir, hit, max, blockers, Engine::QueryTriggerInteraction::Ignore)) {
        free = hit.distance;
    }
    Engine::NavigationWorld& nav = Engine::NavigationWorld::Current();
    if (!nav.hasMesh()) return free;
    for (float d = 0.75f; d <= free; d += 0.75f) {
        const Vector3 probe = from + dir * d;
        Vector3 on;
        if (!nav.SamplePosition(probe, on, 0.6f) || Vector2{on.x - probe.x, on.z - probe.z}.magnitude() > 0.4f) return d - 0.75f;
    }
    return free;
}

// A saved balance ({"Gem": n, ...} or {"Coin": n, ...}); 0 when there is none or it does not read.
int Owned(const std::string& key) {
    if (key.empty() || !Engine::PlayerPrefs::HasKey(key)) return 0;
    const auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString(key), nullptr, false);
    if (!record.is_object()) return 0;
    const auto it = record.find(key);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

AutoplayBot::AutoplayBot(std::uint32_t seed, StageControls controls, std::optional<LobbyControls> lobby)
    : controls_(std::move(controls)), rng_(static_cast<std::uint64_t>(seed) * 2654435761u + 17u) {
    circling_ = rng_.Range(0, 2) == 0 ? -1.0f : 1.0f;
    if (lobby) lobby_.emplace(seed, std::move(*lobby));
}

void AutoplayBot::Tap(Engine::InputSystem& input, Vector2 at, int cooldownFrames) {
    input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, kTapFinger, at));
    tapDown_ = true;
    tapAt_ = at;
    cooldown_ = cooldownFrames;
    ++taps_;
}

void AutoplayBot::Key(Engine::InputSystem& input, Engine::KeyCode key, int cooldownFrames) {
    input.PushEvent(InputEvent::Key(key, true));
    keyDown_ = key;
    cooldown_ = cooldownFrames;
    ++keyPresses_;
}

void AutoplayBot::LiftStick(Engine::InputSystem& input) {
    if (!stickDown_) return;
    input.PushEvent(InputEvent::Touch(InputEventType::TouchEnded, kStickFinger, stickAt_));
    stickDown_ = false;
    heading_ = {};
}

void AutoplayBot::Pump(Engine::InputSystem& input) {
    ++frame_;
    // Whatever was pressed last frame is let go now: a tap, not a hold.
    if (tapDown_) {
        input.PushEvent(InputEvent::Touch(InputEventType::TouchEnded, kTapFinger, tapAt_));
        tapDown_ = false;
    }
    if (keyDown_) {
        input.PushEvent(InputEvent::Key(*keyDown_, false));
        keyDown_.reset();
    }
    if (cooldown_ > 0) --cooldown_;
    if (lobby_) {
        const std::string& scene = Engine::SceneManager::GetActiveScene().name();
        if (lobby_->Plays(scene)) {
            LiftStick(input);
            if (cooldown_ == 0 && frame_ % kDecisionFrames == kDecisionFrames / 2) {
                if (const auto p = lobby_->Next(scene)) Tap(input, *p, kPressCooldown);
            }
            return;
        }
        lobby_->Elsewhere();
    }
    // Looks at the buttons and at the field in turn, each a few times a second.
    if (cooldown_ == 0 && frame_ % kDecisionFrames == kDecisionFrames / 2 && !PressButtons(input) && !PressCards(input)) {
        (void)PressFightKeys(input);
    }
    if (frame_ % kDecisionFrames == 0) Steer(input);
}

bool AutoplayBot::PressButtons(Engine::InputSystem& input) {
    // The result first: once it is up, nothing else matters.
    if (const auto p = PressablePoint(controls_.doubleReward)) {
        Tap(input, *p, kPressCooldown);
        return true;
    }
    // A death: revive once, for gems when there are enough, else after the advertisement; the
    // game offers the revival once, so whenever it is offered it is taken.
    const auto gems = PressablePoint(controls_.reviveWithGems);
    const auto ad = PressablePoint(controls_.reviveWithAd);
    if (gems || ad) {
        const bool affordable = Owned(controls_.gemsRecord) >= controls_.reviveGemPrice;
        if (gems && (affordable || !ad)) {
            Tap(input, *gems, kPressCooldown);
        } else {
            Tap(input, *ad, kPressCooldown);
        }
        return true;
    }
    if (const auto p = PressablePoint(controls_.plainReward); p && !PressablePoint(controls_.doubleReward)) {
        // Only reached when the doubled reward is not offered.
        Tap(input, *p, kPressCooldown);
        return true;
    }
    // The air strike whenever its button is live.
    if (const auto p = PressablePoint(controls_.airStrike)) {
        Tap(input, *p, kPressCooldown);
        return true;
    }
    return false;
}

bool AutoplayBot::PressCards(Engine::InputSystem& input) {
    std::optional<Vector2> confirm;
    for (const std::string& name : controls_.cardConfirm) {
        if ((confirm = PressablePoint(name))) break;
    }
    if (!confirm) {
        cardPicked_ = false;
        confirmed_ = false;
        cardPopupSeenFor_ = 0;
        return false;
    }
    // Pressed once; a popup fading out must not take a second press for the next round.
    if (confirmed_) return false;
    cardPopupSeenFor_ += kDecisionFrames;
    if (cardPopupSeenFor_ < kCardThinkFrames / 2) return false;  // let the popup settle in
    // An extra slot when the coins cover it, as a player with coins to spare would: the slot's
    // buy button is up only for the next slot to buy.
    for (std::size_t i = 0; i < controls_.cardSlotBuy.size() && !cardPicked_; ++i) {
        const std::size_t priceIndex = i >= 3 ? i - 3 : controls_.cardSlotPrices.size();
        if (priceIndex >= controls_.cardSlotPrices.size()) continue;
        const auto buy = PressablePoint(controls_.cardSlotBuy[i]);
        if (buy && Owned(controls_.coinsRecord) >= controls_.cardSlotPrices[priceIndex]) {
            Tap(input, *buy, kPressCooldown);
            return true;
        }
    }
    if (!cardPicked_) {
        // The seeded policy: any choosable slot, the first three a little more often than the
        // rest (those cost nothing).
        std::vector<Vector2>& slots = slots_;
        slots.clear();
        for (const std::string& name : controls_.cardSlots) {
            if (const auto p = PressablePoint(name)) slots.push_back(*p);
        }
        cardPicked_ = true;
        cardPickedAt_ = frame_;
        if (slots.empty()) return false;
        const int pick = rng_.Range(0, static_cast<int>(slots.size()) + 1) % static_cast<int>(slots.size());
        Tap(input, slots[static_cast<std::size_t>(pick)], kPressCooldown);
        return true;
    }
    if (frame_ - cardPickedAt_ < kCardThinkFrames) return false;
    Tap(input, *confirm, kPressCooldown);
    confirmed_ = true;
    return true;
}

bool AutoplayBot::PressFightKeys(Engine::InputSystem& input) {
    const std::optional<std::string> round = LabelText(controls_.fightRound);
    if (!round) return false;
    if (round->rfind("Round -", 0) == 0) {
        // Give the opening a moment, as a person would, then start the schedule.
        fightStartDelay_ += kDecisionFrames;
        if (fightStartDelay_ < 60) return false;
        Key(input, Engine::KeyCode::Space, kPressCooldown);
        return true;
    }
    fightStartDelay_ = 0;
    const std::optional<std::string> notice = LabelText(controls_.fightNotice);
    if (notice && notice->find("press R") != std::string::npos) {
        Key(input, Engine::KeyCode::R, kPressCooldown * 3);
        return true;
    }
    return false;
}

void AutoplayBot::Steer(Engine::InputSystem& input) {
    Engine::Joystick* stick = Engine::Joystick::Find(controls_.joystick);
    Engine::GameObject* player = Engine::GameObject::FindWithTag(Engine::Tags::Player);
    if (stick == nullptr || stick->isDisabled() || player == nullptr) {
        LiftStick(input);
        return;
    }
    // A finger that went down while the stick was off never took it: lift and press again.
    if (stickDown_ && !stick->isHeld()) LiftStick(input);

    const Vector3 at = player->transform()->position();
    const Vector2 here = Ground(at);
    if (!home_) home_ = here;
    // Kept between looks, so a look at the field allocates nothing once it has seen a full wave.
    std::vector<Vector2>& monsters = monsters_;
    monsters.clear();
    if (const auto* list = VeldmarkStudio::Brannock::MonsterList::Instance) {
        for (const Engine::Transform* m : list->Items) {
            if (m != nullptr) monsters.push_back(Ground(m->position()));
        }
    }
    // Stuck against something for a second: go round the other way.
    if (frame_ - lastCheckFrame_ >= 60) {
        if (heading_.magnitude() > 0.5f && (here - lastCheckPosition_).magnitude() < 0.5f) circling_ = -circling_;
        lastCheckFrame_ = frame_;
        lastCheckPosition_ = here;
    }
    KitingView view;
    view.player = here;
    view.home = *home_;
    view.monsters = monsters;
    view.previous = heading_;
    view.circling = circling_;
    // Fewer monsters than before means one died (or a new wave came): either way, not stuck.
    const int alive = static_cast<int>(monsters.size());
    if (alive != lastAlive_) {
        lastAlive_ = alive;
        quietSince_ = frame_;
    }
    view.hunt = frame_ - quietSince_ > kQuietFrames;
    view.freeDistance = [at](Vector2 h, float max) { return FreeDistance(at, h, max); };
    const Vector2 heading = ChooseHeading(view);
    if (heading.magnitude() < 0.5f) {
        LiftStick(input);
        return;
    }
    // World heading to stick axes: "up" walks away from the camera along the ground.
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    if (Engine::GameObject* cam = Engine::GameObject::FindWithTag(Engine::Tags::MainCamera)) {
        const Vector3 f = cam->transform()->forward();
        const Vector2 flat = Vector2{f.x, f.z}.normalized();
        if (flat.magnitude() > 0.5f) {
            forward = {flat.x, 0.0f, flat.y};
            right = {flat.y, 0.0f, -flat.x};
        }
    }
    const Vector2 axes{heading.x * right.x + heading.y * right.z, heading.x * forward.x + heading.y * forward.z};
    const float radius = stick->radiusPixels() * kStickPush;
    if (!stickDown_) {
        // Where a thumb rests: inside the stick's area, clear of any button.
        const Engine::Rect area = stick->area();
        const float w = static_cast<float>(Engine::Screen::width());
        const float h = static_cast<float>(Engine::Screen::height());
        const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
        const float tries[][2] = {{0.45f, 0.35f}, {0.45f, 0.55f}, {0.3f, 0.45f}, {0.6f, 0.25f}};
        bool placed = false;
        for (const auto& t : tries) {
            const Vector2 p{(area.x + area.width * t[0]) * w, (area.y + area.height * t[1]) * h};
            if (events == nullptr || !events->IsPointerOverUi(p)) {
                stickCentre_ = p;
                placed = true;
                break;
            }
        }
        if (!placed) return;
        stickAt_ = stickCentre_;
        input.PushEvent(InputEvent::Touch(InputEventType::TouchBegan, kStickFinger, stickAt_));
        stickDown_ = true;
        // The stick centres on the press; the push comes in a later frame, as a thumb's would.
        return;
    }
    stickAt_ = stickCentre_ + axes * radius;
    input.PushEvent(InputEvent::Touch(InputEventType::TouchMoved, kStickFinger, stickAt_));
    heading_ = heading;
}

}  // namespace Brannock::App::Autoplay
