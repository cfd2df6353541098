#include "autoplay/stage_observer.h"

#include <algorithm>

#include "cards/card_setting.h"
#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster_list.h"
#include "player/controller/player_controller.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/scene.h"
#include "state/global_data_controller.h"
#include "state/map_setting.h"
#include "state/monster_spawn_schedule_manager.h"
#include "autoplay/screen_reader.h"

namespace Brannock::App::Autoplay {

namespace {
using G = VeldmarkStudio::Brannock::GlobalDataController;
// How long the player stays down, with nothing offered, before the stage counts as over.
constexpr float kDownAndOut = 8.0f;
// Buttons are looked for a few times a second, not every frame.
constexpr int kWatchEvery = 10;
}  // namespace

StageObserver::StageObserver(Engine::World& world, std::vector<std::string> stageScenes, StageControls controls, LobbyObserver* lobby)
    : world_(world), lobby_(lobby), stageScenes_(std::move(stageScenes)), controls_(std::move(controls)) {
    world_.AddSystem(this, kSystemOrder);
}

StageObserver::~StageObserver() { world_.RemoveSystem(this); }

bool StageObserver::IsStage(const std::string& scene) const {
    return std::find(stageScenes_.begin(), stageScenes_.end(), scene) != stageScenes_.end();
}

void StageObserver::OnSceneLoaded(Engine::Scene& scene) {
    if (IsStage(scene.name()) && !current_) Begin(scene.name());
}

void StageObserver::OnSceneUnloading(Engine::Scene& scene) {
    if (current_ && scene.name() == lastStageScene_) End();
}

void StageObserver::CloseRunning() {
    if (current_) End();
}

void StageObserver::Begin(const std::string& scene) {
    lastStageScene_ = scene;
    current_ = StageEntry{};
    StageEntry& e = *current_;
    e.map = G::MapSetting != nullptr ? G::MapSetting->Name() : scene;
    e.startRound = G::SelectRound;
    e.lastRound = G::SelectRound;
    e.withoutEnergy = G::NoEnergyStart;
    if (lobby_ != nullptr) e.lobby = lobby_->TakeActions();
    killBase_ = G::CurrentStageTotalKill;
    revivalBase_ = G::ResurrectionCount;
    playerDown_ = false;
    downFor_ = 0.0f;
    sinceLook_ = 0.0f;
    gainsFrozen_ = false;
    lastSeenRound_ = -1;
    stacks_.clear();
    for (const auto* card : G::SelectAbleAllCard) stacks_.push_back(card != nullptr ? card->StackCount() : 0);
    airStrikeButton_ = nullptr;
    doubleButton_ = nullptr;
    clicksAirStrike_ = 0;
    slotButtons_.assign(controls_.cardSlotBuy.size(), nullptr);
    cardSlotsBought_ = 0;
    cardSlotCoins_ = 0;
    heardPlayer_ = nullptr;
    clickedDouble_ = false;
    watchCountdown_ = 0;
    schedule_ = Engine::FindObjectOfType<VeldmarkStudio::Brannock::MonsterSpawnScheduleManager>();
}

void StageObserver::TakeCards() {
    std::vector<std::string> taken;
    const auto& cards = G::SelectAbleAllCard;
    if (stacks_.size() != cards.size()) stacks_.resize(cards.size(), 0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::int32_t now = cards[i] != nullptr ? cards[i]->StackCount() : 0;
        for (std::int32_t k = stacks_[i]; k < now; ++k) taken.push_back(cards[i]->name);
        stacks_[i] = now;
    }
    current_->cardsByRound.push_back(std::move(taken));
}

void StageObserver::WatchButtons() {
    // The result's buttons come after a death and may be pressed in their first frames: while the
    // player is down they are looked for every frame.
    if (--watchCountdown_ > 0 && !playerDown_) return;
    watchCountdown_ = kWatchEvery;
    const auto watch = [](const std::string& name, Engine::Ref<Engine::UI::Button>& ref, auto onClick) {
        if (name.empty() || ref.get() != nullptr) return;
        Engine::GameObject* o = Engine::GameObject::Find(name);
        Engine::UI::Button* b = o != nullptr ? o->GetComponent<Engine::UI::Button>() : nullptr;
        if (b == nullptr) return;
        ref = b;
        // Heard after the game's own listeners, so watching changes nothing.
        b->onClick.AddListener(onClick);
    };
    watch(controls_.airStrike, airStrikeButton_, [this] { ++clicksAirStrike_; });
    watch(controls_.doubleReward, doubleButton_, [this] { clickedDouble_ = true; });
    bool newSlots = false;
    for (std::size_t i = 0; i < slotButtons_.size(); ++i) {
        const bool had = slotButtons_[i].get() != nullptr;
        watch(controls_.cardSlotBuy[i], slotButtons_[i], [this] {
            const int coins = ReadSavedBalances().coins;
            if (coins < coinsAtSlotLook_) {
                ++cardSlotsBought_;
                cardSlotCoins_ += coinsAtSlotLook_ - coins;
            }
            coinsAtSlotLook_ = coins;
        });
        newSlots = newSlots || (!had && slotButtons_[i].get() != nullptr);
    }
    // Read only when a choice comes up, not every frame.
    if (newSlots) coinsAtSlotLook_ = ReadSavedBalances().coins;
}

void StageObserver::Sample(float dt) {
    StageEntry& e = *current_;
    e.frames += 1;
    e.gameSeconds += dt;
    if (const auto* schedule = schedule_.get()) e.stagePosition = schedule->StageIndex;
    // A new round started: the cards of the one before were taken just now. The round the stage
    // starts at is set when its countdown ends; what the round showed before (the last stage's, or
    // 0) is no round of this stage.
    if (G::CurrentRound >= e.startRound && G::CurrentRound != lastSeenRound_) {
        if (lastSeenRound_ >= e.startRound && G::CurrentRound > lastSeenRound_) TakeCards();
        lastSeenRound_ = G::CurrentRound;
    }
    e.lastRound = std::max(e.lastRound, G::CurrentRound);
    // The stage's statics are cleared on the way out; what they held before counts.
    e.kills = std::max(e.kills, G::CurrentStageTotalKill - killBase_);
    e.revivals = std::max(e.revivals, G::ResurrectionCount - revivalBase_);
    // The gains as collected: the result's payment multiplies them in place, so they are taken
    // no further once the result is up (it is looked for every frame while the player is down,
    // before any press can reach it).
    if (!gainsFrozen_) {
        e.coins = std::max(e.coins, G::StageGainedCoin);
        e.experience = std::max(e.experience, G::StageGainedXP);
        e.gems = std::max(e.gems, G::StageGainedGem);
        gainsFrozen_ = playerDown_ && (PressablePoint(controls_.doubleReward) || PressablePoint(controls_.plainReward));
    }
    if (const auto* list = VeldmarkStudio::Brannock::MonsterList::Instance) e.mostAlive = std::max(e.mostAlive, list->Count());
    WatchButtons();
    e.airStrikes = clicksAirStrike_;
    e.cardSlotsBought = cardSlotsBought_;
    e.cardSlotCoins = cardSlotCoins_;
    e.doubled = clickedDouble_;

    // A death lasts seconds; looking a few times a second catches every one.
    sinceLook_ += dt;
    if (e.frames % kWatchEvery != 0) return;
    const float since = sinceLook_;
    sinceLook_ = 0.0f;
    HearPlayerDamage();
    const bool alive = Engine::GameObject::FindWithTag(Engine::Tags::Player) != nullptr;
    const bool down = !alive && Engine::GameObject::FindWithTag(Engine::Tags::DeadPlayer) != nullptr;
    if (down && !playerDown_) e.deaths += 1;
    playerDown_ = down;
    downFor_ = down ? downFor_ + since : 0.0f;
    if (down && downFor_ >= kDownAndOut) {
        const bool offered = PressablePoint(controls_.reviveWithGems) || PressablePoint(controls_.reviveWithAd) ||
                             PressablePoint(controls_.giveUp) || PressablePoint(controls_.doubleReward) ||
                             PressablePoint(controls_.plainReward);
        if (!offered) End();
    }
}

void StageObserver::HearPlayerDamage() {
    if (heardPlayer_.get() != nullptr) return;
    auto* player = Engine::FindObjectOfType<VeldmarkStudio::Brannock::PlayerController>();
    if (player == nullptr || player->haveHealth == nullptr) return;
    heardPlayer_ = player;
    // Heard after the health's own listener, so watching changes nothing.
    player->haveHealth->GetDamagedEvent().AddListener([this](int damage, Engine::Vector3, std::string, auto) {
        if (current_ && damage > 0) current_->damageTaken += damage;
    });
}

void StageObserver::Update(float dt, float /*unscaledDt*/) {
    if (current_) Sample(dt);
}

std::array<std::int64_t, 5> StageObserver::progress() const {
    if (!current_) return {static_cast<std::int64_t>(finishedCount_), 0, 0, 0, 0};
    return {static_cast<std::int64_t>(finishedCount_), 1, current_->kills, current_->lastRound, current_->deaths};
}

void StageObserver::End() {
    // What the stage paid is saved by now (the result pays before it leaves).
    current_->balances = ReadSavedBalances();
    finished_.push_back(std::move(*current_));
    ++finishedCount_;
    current_.reset();
}

}  // namespace Brannock::App::Autoplay
