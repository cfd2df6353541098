#include "autoplay/lobby_observer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cards/card_setting.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/store/store.h"
#include "state/global_data_controller.h"

namespace Brannock::App::Autoplay {

namespace {

// A whole-number field of a saved record; 0 when the record or the field is missing or odd.
int SavedNumber(const std::string& key, const char* field) {
    if (!Engine::PlayerPrefs::HasKey(key)) return 0;
    const auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString(key), nullptr, false);
    if (!record.is_object()) return 0;
    const auto it = record.find(field);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

Balances ReadSavedBalances() {
    Balances b;
    b.coins = SavedNumber("Coin", "Coin");
    b.gems = SavedNumber("Gem", "Gem");
    b.experience = SavedNumber("Exp", "CurrentExp");
    b.level = SavedNumber("Exp", "level");
    b.energy = SavedNumber("Energy", "CurrentEnergy");
    return b;
}

LobbyObserver::LobbyObserver(Engine::World& world, std::string lobbyScene, std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards)
    : world_(world), lobbyScene_(std::move(lobbyScene)), cards_(std::move(cards)) {
    world_.AddSystem(this, kSystemOrder);
}

LobbyObserver::~LobbyObserver() { world_.RemoveSystem(this); }

std::vector<LobbyAction> LobbyObserver::TakeActions() {
    std::vector<LobbyAction> taken;
    taken.swap(actions_);
    return taken;
}

LobbyObserver::Snapshot LobbyObserver::Take() const {
    Snapshot s;
    s.balances = ReadSavedBalances();
    s.slots = SavedNumber(std::string(VeldmarkStudio::Brannock::GlobalDataController::SaveKey), "UseUpgradeAbleSlotCount");
    s.cards.reserve(cards_.size());
    for (const auto* card : cards_) {
        s.cards.push_back(card != nullptr ? CardState{card->Level(), card->IsUpgrading(), card->UseAble()} : CardState{});
    }
    return s;
}

void LobbyObserver::OnSceneLoaded(Engine::Scene& scene) {
    inLobby_ = scene.name() == lobbyScene_;
    heard_.clear();
    pressed_.clear();
    if (inLobby_) last_ = Take();
}

void LobbyObserver::OnSceneUnloading(Engine::Scene& scene) {
    // The last frame's press (the start) belongs to this visit.
    if (inLobby_ && scene.name() == lobbyScene_) Look();
    inLobby_ = false;
    heard_.clear();
}

void LobbyObserver::HearButtons() {
    heard_.erase(std::remove_if(heard_.begin(), heard_.end(), [](const auto& ref) { return ref.get() == nullptr; }), heard_.end());
    for (Engine::UI::Button* button : Engine::FindObjectsOfType<Engine::UI::Button>()) {
        if (std::any_of(heard_.begin(), heard_.end(), [button](const auto& ref) { return ref.get() == button; })) continue;
        heard_.emplace_back(button);
        // Heard after the game's own listeners: by then the press has done what it does.
        button->onClick.AddListener([this, name = button->gameObject()->name()] {
            pressed_.push_back(name);
            ++presses_;
        });
    }
}

void LobbyObserver::Look() {
    const Snapshot now = Take();
    LobbyAction action;
    for (std::size_t i = 0; i < cards_.size() && i < now.cards.size() && i < last_.cards.size(); ++i) {
        const CardState& was = last_.cards[i];
        const CardState& is = now.cards[i];
        const std::string& name = cards_[i]->Name();
        using Kind = LobbyChange::Kind;
        if (!was.usable && is.usable) action.did.push_back({Kind::Bought, name, is.level});
        if (!was.upgrading && is.upgrading) action.did.push_back({Kind::ResearchStarted, name, is.level});
        if (is.level != was.level) {
            action.did.push_back({Kind::Researched, name, is.level});
        } else if (was.upgrading && !is.upgrading) {
            action.did.push_back({Kind::ResearchCancelled, name, is.level});
        }
    }
    if (now.slots != last_.slots) action.did.push_back({LobbyChange::Kind::ResearchSlots, {}, now.slots});
    action.coins = last_.balances.coins - now.balances.coins;
    action.gems = last_.balances.gems - now.balances.gems;
    action.energy = last_.balances.energy - now.balances.energy;
    // Energy coming back by itself is no step of anyone's.
    if (pressed_.empty() && action.did.empty() && action.coins == 0 && action.gems == 0) {
        last_ = now;
        return;
    }
    // One step per press; a frame with two (never the bot's) gives the first the cost.
    for (std::size_t i = 0; i < std::max<std::size_t>(pressed_.size(), 1); ++i) {
        LobbyAction step = i == 0 ? action : LobbyAction{};
        if (i < pressed_.size()) step.pressed = pressed_[i];
        actions_.push_back(std::move(step));
    }
    pressed_.clear();
    last_ = now;
}

void LobbyObserver::Update(float /*dt*/, float /*unscaledDt*/) {
    if (!inLobby_) return;
    Look();
    HearButtons();
}

}  // namespace Brannock::App::Autoplay
