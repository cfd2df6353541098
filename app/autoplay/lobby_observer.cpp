/*
 * Turns what happens in the lobby into a list of LobbyAction steps by comparing snapshots of the
 * saved records and cards. Loading the lobby takes the first snapshot; after that each Update
 * compares a fresh one with the last, then puts listeners on buttons it has not heard yet. Those
 * listeners only queue names, and the next comparison joins the queued names to the changes and
 * costs it finds. Steps pile up until TakeActions hands them over, and unloading the lobby runs
 * one last comparison.
 */
#include "autoplay/lobby_observer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cards/card_setting.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/store/store.h"
#include "lobby/ui_boost.h"
#include "state/global_data_controller.h"

namespace Brannock::App::Autoplay {

namespace {

// A whole-number field of a saved record; 0 when the record or the field is missing or odd.
std::int64_t SavedWide(const std::string& key, const char* field) {
    if (!Engine::PlayerPrefs::HasKey(key)) return 0;
    // With exceptions turned off, malformed text gives a discarded value, which the object check
    // below turns into 0.
    const auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString(key), nullptr, false);
    if (!record.is_object()) return 0;
    const auto it = record.find(field);
    // Only a JSON integer counts: 12 is read, while 12.0 or "12" gives 0.
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// For values that fit an int; a start time may not, so Take reads that one through SavedWide.
int SavedNumber(const std::string& key, const char* field) { return static_cast<int>(SavedWide(key, field)); }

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

// KindOf takes the first entry whose button matches, so order matters should two controls share a
// name. A button not listed here still makes a step when pressed, with an empty kind.
std::vector<LobbyObserver::StepKind> StepKinds(const LobbyControls& c) {
    return {{c.coinResearchYes, "coinResearch"},
            {c.gemResearchYes, "gemResearch"},
            {c.gambleYes, "gamble"},
            {c.slotYes, "researchSlot"},
            {c.character.buy, "characterBought"},
            {c.gun.buy, "gunBought"},
            {c.ammo.buy, "ammoBought"},
            {c.boostCoin, "boostForCoins"},
            {c.boostAd, "boostForAd"},
            {c.energyGemRefill, "energyRefill"},
            {c.energyUpgrade, "energyStore"},
            {c.storeBuy, "shopPurchase"},
            {c.noticeYes, "shopAdReward"},
            {c.start, "start", true},
            {c.startWithoutEnergy, "startWithoutEnergy", true}};
}

LobbyObserver::LobbyObserver(Engine::World& world, std::string lobbyScene, std::vector<const VeldmarkStudio::Brannock::CardSetting*> cards,
                             std::vector<StepKind> kinds)
    : world_(world), lobbyScene_(std::move(lobbyScene)), cards_(std::move(cards)), kinds_(std::move(kinds)) {
    world_.AddSystem(this, kSystemOrder);
}

// The world was given a plain pointer to this object, so it has to outlive the observer for this
// call.
LobbyObserver::~LobbyObserver() { world_.RemoveSystem(this); }

std::vector<LobbyAction> LobbyObserver::TakeActions() {
    std::vector<LobbyAction> taken;
    // The swap leaves actions_ empty, so each step is handed out once.
    taken.swap(actions_);
    return taken;
}

LobbyObserver::Snapshot LobbyObserver::Take() const {
    Snapshot s;
    s.balances = ReadSavedBalances();
    const std::string global(VeldmarkStudio::Brannock::GlobalDataController::SaveKey);
    s.slots = SavedNumber(global, "UseUpgradeAbleSlotCount");
    s.gambleCombo = SavedNumber(global, "GambleComboCount");
    s.energyStore = SavedNumber("Energy", "CurrentPurchasedCount");
    const std::string boost(VeldmarkStudio::Brannock::UIBoostModel::SaveKey);
    s.boostSince = SavedWide(boost, "startDateTime");
    s.boostSeconds = SavedNumber(boost, "totalSeconds");
    s.cards.reserve(cards_.size());
    // Kept in the order of cards_, because Look pairs old and new states by index.
    for (const auto* card : cards_) {
        using Call = VeldmarkStudio::Brannock::CardSetting::CallToUpgrade;
        s.cards.push_back(card != nullptr ? CardState{card->Level(), card->IsUpgrading(), card->UseAble(), card->ShownUpgradeComplate(),
                                                      card->WhoCallToUpgrade() == Call::Gamble}
                                          : CardState{});
    }
    return s;
}

void LobbyObserver::OnSceneLoaded(Engine::Scene& scene) {
    inLobby_ = scene.name() == lobbyScene_;
    heard_.clear();
    pressed_.clear();
    // The baseline of the visit: coins earned or levels gained outside the lobby are already in it
    // and are not reported as lobby steps.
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
        // A second listener on the same button would count each press twice.
        if (std::any_of(heard_.begin(), heard_.end(), [button](const auto& ref) { return ref.get() == button; })) continue;
        heard_.emplace_back(button);
        // Heard after the game's own listeners: by then the press has done what it does.
        button->onClick.AddListener([this, name = button->gameObject()->name()] {
            // The name was copied when the button was first heard, so recording it does not touch
            // the button again.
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
        // Paid for: a timed research runs, or one for gems or a gamble waits for its result.
        if ((!was.upgrading && is.upgrading) || (was.shown && !is.shown)) action.did.push_back({Kind::ResearchStarted, name, is.level});
        // The level is compared first, so a timed research going from level 3 to 4 is reported as
        // Researched although it also stopped running. A drop in level counts as Researched too.
        // Stopping with the level unchanged means cancelled, except for a gamble, which can end
        // that way by itself.
        if (is.level != was.level) {
            action.did.push_back({Kind::Researched, name, is.level});
        } else if (was.upgrading && !is.upgrading && !is.gambled) {
            action.did.push_back({Kind::ResearchCancelled, name, is.level});
        } else if (!was.shown && is.shown) {
            // A result that left the level where it was (a gamble lost at the bottom).
            action.did.push_back({Kind::Researched, name, is.level});
        }
    }
    if (now.slots != last_.slots) action.did.push_back({LobbyChange::Kind::ResearchSlots, {}, now.slots});
    if (now.energyStore != last_.energyStore) action.did.push_back({LobbyChange::Kind::EnergyStore, {}, now.energyStore});
    if (now.gambleCombo != last_.gambleCombo) action.did.push_back({LobbyChange::Kind::GambleCombo, {}, now.gambleCombo});
    // The first look of a visit reads the timer as it was; a new one means a boost was taken.
    if (now.boostSince != last_.boostSince && last_.boostSince != 0) {
        action.did.push_back({LobbyChange::Kind::Boost, {}, now.boostSeconds, now.boostSince});
    }
    // Old minus new, so spending is positive: 500 coins down to 380 gives 120, and 380 up to 480
    // gives -100.
    action.coins = last_.balances.coins - now.balances.coins;
    action.gems = last_.balances.gems - now.balances.gems;
    action.energy = last_.balances.energy - now.balances.energy;
    // Energy coming back by itself is no step of anyone's.
    if (pressed_.empty() && action.did.empty() && action.coins == 0 && action.gems == 0) {
        // Moving the baseline on keeps regained energy out of the next step's cost. If energy goes
        // from 10 to 11 here and a later press takes 5, that step shows 5, not 4.
        last_ = now;
        return;
    }
    // One step per press; a frame with two (never the bot's) gives the first the cost.
    for (std::size_t i = 0; i < std::max<std::size_t>(pressed_.size(), 1); ++i) {
        LobbyAction step = i == 0 ? action : LobbyAction{};
        // With no press queued the loop still runs once, so a research that finishes by itself
        // becomes a step with no button and no kind.
        if (i < pressed_.size()) {
            step.pressed = pressed_[i];
            // Judged on this step's own changes and costs: a second press in the same frame
            // carries none, so it gets a kind only if its entry is marked always.
            step.kind = KindOf(step.pressed, step);
        }
        actions_.push_back(std::move(step));
    }
    pressed_.clear();
    last_ = now;
}

std::string LobbyObserver::KindOf(const std::string& pressed, const LobbyAction& step) const {
    const bool effect = !step.did.empty() || step.coins != 0 || step.gems != 0 || step.energy != 0;
    for (const StepKind& k : kinds_) {
        // The condition reads as (always or effect). A research confirmation that changed nothing
        // gets an empty kind, while the start button keeps its own.
        if (k.button == pressed) return k.always || effect ? k.kind : std::string();
    }
    return {};
}

void LobbyObserver::Update(float /*dt*/, float /*unscaledDt*/) {
    if (!inLobby_) return;
    Look();
    // Buttons that came up this frame are heard from here on, so their presses show in a later
    // Look.
    HearButtons();
}

}  // namespace Brannock::App::Autoplay
