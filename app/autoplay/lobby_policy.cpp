#include "autoplay/lobby_policy.h"

#include <algorithm>
#include <vector>

#include "autoplay/screen_reader.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace Brannock::App::Autoplay {

namespace {

using Point = std::optional<Engine::Vector2>;

// The whole number in text[from, to), if it shows one.
std::optional<int> Digits(const std::string& text, std::size_t from, std::size_t to) {
    int value = 0;
    bool any = false;
    for (std::size_t i = from; i < to && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        if (value > 1'000'000) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        any = true;
    }
    return any ? std::optional<int>(value) : std::nullopt;
}

// "busy / open" as the slot counter shows it.
bool ReadSlots(const std::string& path, int& busy, int& open) {
    const std::optional<std::string> text = LabelText(path);
    const std::size_t slash = text ? text->find('/') : std::string::npos;
    if (slash == std::string::npos) return false;
    const std::optional<int> a = Digits(*text, 0, slash);
    const std::optional<int> b = Digits(*text, slash + 1, text->size());
    if (!a || !b) return false;
    busy = *a;
    open = *b;
    return true;
}

}  // namespace

LobbyPolicy::LobbyPolicy(std::uint32_t seed, LobbyControls controls)
    : c_(std::move(controls)), rng_(static_cast<std::uint64_t>(seed) * 40503u + 91u) {}

bool LobbyPolicy::Plays(const std::string& scene) const { return scene == c_.titleScene || scene == c_.lobbyScene; }

long long LobbyPolicy::Coins() const { return ShownNumber(c_.coins).value_or(0); }
long long LobbyPolicy::Gems() const { return ShownNumber(c_.gems).value_or(0); }

bool LobbyPolicy::OneIn(int n) { return rng_.Range(0, n) == 0; }

bool LobbyPolicy::Played() const {
    // A save that has seen a stage shows experience or a level past the first; the lobby after a
    // stage in this run counts too (its experience may have just made a level).
    return visits_ > 1 || ShownNumber(c_.experience).value_or(0) > 0 || ShownNumber(c_.level).value_or(1) > 1;
}

void LobbyPolicy::NewPlan() {
    researchDone_ = cellPicked_ = researchPressed_ = slotTried_ = started_ = false;
    collectionOpenings_ = 0;
    character_ = {};
    gun_ = {};
    ammo_ = {};
    mapStage_ = 0;
    shopStage_ = energyStage_ = boostStage_ = 0;
    waited_ = 0;
    idle_ = 0;
    byGamble_ = OneIn(4);
    byGem_ = !byGamble_ && OneIn(3);
    // About one visit in three, once there has been a stage (see Played).
    shopping_ = OneIn(3);
    gemShop_ = OneIn(2);
    energyStore_ = OneIn(4);
    boostForCoins_ = OneIn(2);
}

Point LobbyPolicy::Next(const std::string& scene) {
    const bool lobby = scene == c_.lobbyScene;
    // A new visit: the whole plan again.
    if (lobby && !inLobby_) {
        ++visits_;
        NewPlan();
    }
    inLobby_ = lobby;
    const Point p = Step(lobby);
    // Still in the lobby with nothing to press for a while (a press that came to nothing, a step
    // that waited for something that never came): a second look, the plan from the top.
    idle_ = p ? 0 : idle_ + 1;
    if (lobby && idle_ >= kIdleLooks) NewPlan();
    return p;
}

Point LobbyPolicy::Step(bool lobby) {
    if (Point p = Popups()) return p;
    if (!lobby || started_) return std::nullopt;
    // A popup of a step already over came up late (behind a research result, say): closed.
    for (const auto& [stage, close] : {std::pair{energyStage_, &c_.energyShopClose}, std::pair{shopStage_, &c_.shopClose},
                                       std::pair{boostStage_, &c_.boostClose}}) {
        if (stage != kDone) continue;
        if (Point p = PressablePoint(*close)) return p;
    }
    // No energy, no play: that first, before research and the choosers spend the gems.
    if (Point p = Energy()) return p;
    if (energyStage_ < kDone) return std::nullopt;
    if (Point p = Research()) return p;
    if (!researchDone_) return std::nullopt;
    if (Point p = Chooser(c_.character, character_)) return p;
    if (character_.stage < 2) return std::nullopt;
    if (Point p = Chooser(c_.gun, gun_)) return p;
    if (gun_.stage < 2) return std::nullopt;
    if (Point p = Chooser(c_.ammo, ammo_)) return p;
    if (ammo_.stage < 2) return std::nullopt;
    // The shops after the choosers, so what they bring is for the next visit's choosers.
    if (Point p = Shop()) return p;
    if (shopStage_ < kDone) return std::nullopt;
    if (Point p = Boost()) return p;
    if (boostStage_ < kDone) return std::nullopt;
    if (Point p = Leftovers()) return p;
    if (Point p = Map()) return p;
    if (mapStage_ < 3) return std::nullopt;
    if (Point p = PressablePoint(c_.start)) {
        started_ = true;
        return p;
    }
    return std::nullopt;
}

Point LobbyPolicy::Popups() {
    // What the game puts in front of everything: research results, the title's notices, the
    // offer to start without energy (only ever opened by the bot's own start).
    // The confirmations after that are only ever opened by the bot's own presses, on purpose.
    for (const std::string* name : {&c_.resultOk, &c_.playOn, &c_.cloudNoticeOk, &c_.startWithoutEnergy, &c_.coinResearchYes,
                                    &c_.gemResearchYes, &c_.gambleYes, &c_.storeBuy, &c_.noticeYes}) {
        if (Point p = PressablePoint(*name)) return p;
    }
    if (PressablePoint(c_.slotYes)) {
        const std::optional<long long> price = ShownNumber(c_.slotPrice);
        return PressablePoint(price && *price <= Coins() ? c_.slotYes : c_.slotNo);
    }
    return std::nullopt;
}

std::optional<int> LobbyPolicy::CheapestCell() {
    // The least advanced card that is unlocked and not being researched; the seed picks among equals.
    std::vector<int> best;
    long long bestLevel = 0;
    for (int i = 0;; ++i) {
        const std::string cell = c_.cellPrefix + std::to_string(i);
        if (FindOnScreen(cell) == nullptr) break;
        if (IsShown(cell + "/" + c_.cellLock) || IsShown(cell + "/" + c_.cellBusy) || !PressablePoint(cell)) continue;
        const std::optional<long long> level = ShownNumber(cell + "/" + c_.cellLevel);
        if (!level) continue;
        if (best.empty() || *level < bestLevel) {
            best.clear();
            bestLevel = *level;
        }
        if (*level == bestLevel) best.push_back(i);
    }
    if (best.empty()) return std::nullopt;
    return best[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(best.size())))];
}

Point LobbyPolicy::Research() {
    if (researchDone_) return std::nullopt;
    // The research popup (the collection closes when it opens).
    if (PressablePoint(c_.researchClose)) {
        if (!researchPressed_) {
            researchPressed_ = true;
            if (Point p = ResearchWay()) return p;
        }
        researchDone_ = true;
        return PressablePoint(c_.researchClose);
    }
    if (PressablePoint(c_.collectionClose)) {
        int busy = 0;
        int open = 0;
        const bool slots = ReadSlots(c_.slotCount, busy, open);
        slotFree_ = slots && busy < open;
        // Gems and the gamble need no free slot.
        const bool worthALook = slotFree_ || ((byGem_ || byGamble_) && Gems() > 0);
        if (worthALook && !cellPicked_) {
            if (const std::optional<int> cell = CheapestCell()) {
                cellPicked_ = true;
                return PressablePoint(c_.cellPrefix + std::to_string(*cell));
            }
        }
        if (worthALook && cellPicked_ && !researchPressed_) {
            if (Point p = PressablePoint(c_.panelResearch)) return p;
        }
        // Every slot busy: one more, when there can be one (its price is on the confirmation).
        if (slots && busy >= open && open < c_.maxResearchSlots && !slotTried_) {
            slotTried_ = true;
            if (Point p = PressablePoint(c_.buySlot)) return p;
        }
        researchDone_ = true;
        return PressablePoint(c_.collectionClose);
    }
    // Opened once for the plan, and once more should a step have closed it early.
    if (collectionOpenings_ >= 2) {
        researchDone_ = true;
        return std::nullopt;
    }
    Point p = PressablePoint(c_.openCollection);
    if (p) ++collectionOpenings_;
    return p;
}

Point LobbyPolicy::Affordable(const std::string& button, const std::string& priceLabel, long long balance) {
    const std::optional<long long> price = ShownNumber(priceLabel);
    Point p = PressablePoint(button);
    return p && price && *price <= balance ? p : std::nullopt;
}

Point LobbyPolicy::ResearchWay() {
    // This visit's leaning first, when the gems cover it; else coins, when a slot is free.
    if (byGamble_) {
        if (Point p = Affordable(c_.researchByGamble, c_.gamblePrice, Gems())) return p;
    }
    if (byGem_) {
        if (Point p = Affordable(c_.researchByGem, c_.researchGemPrice, Gems())) return p;
    }
    if (!slotFree_) return std::nullopt;
    return Affordable(c_.researchByCoin, c_.researchCoinPrice, Coins());
}

Point LobbyPolicy::Opened(const std::string& close, int& stage) {
    // The popup a press opened: up a moment later, or the press came to nothing.
    if (PressablePoint(close)) {
        waited_ = 0;
        return PressablePoint(close);
    }
    if (++waited_ >= kPopupLooks) {
        waited_ = 0;
        stage = kDone;
    }
    return std::nullopt;
}

void LobbyPolicy::Want(bool gems, long long shortfall) {
    long long& want = gems ? wantGems_ : wantCoins_;
    want = std::max(want, shortfall);
}

Point LobbyPolicy::Shop() {
    switch (shopStage_) {
        case 0: {
            shopStage_ = kDone;
            // What the last visits could not afford is what the shop is for (gems first: they buy
            // energy too); else a look now and then.
            const bool wants = wantGems_ > 0 || wantCoins_ > 0;
            if (!Played() || !(shopping_ || (wants && OneIn(2)))) return std::nullopt;
            if (wants) gemShop_ = wantGems_ > 0;
            Point p = PressablePoint(gemShop_ ? c_.gemShop : c_.coinShop);
            if (p) shopStage_ = 1;
            return p;
        }
        case 1: {
            if (!Opened(c_.shopClose, shopStage_)) return std::nullopt;
            // The packs on show, with what each gives.
            struct Pack {
                Engine::Vector2 at;
                long long gives;
            };
            std::vector<Pack> packs;
            if (const Engine::GameObject* row = FindOnScreen(c_.shopSlotRow)) {
                const Engine::Transform* t = row->transform();
                for (int i = 0; i < t->childCount(); ++i) {
                    const Engine::Transform* slot = t->GetChild(i);
                    const Engine::Transform* buy = slot->Find(c_.shopSlotBuy);
                    const Engine::Transform* gain = slot->Find(c_.shopSlotGain);
                    if (buy == nullptr || gain == nullptr) continue;
                    const Point p = PressablePoint(*buy->gameObject());
                    if (p) packs.push_back({*p, ShownNumber(*gain->gameObject()).value_or(0)});
                }
            }
            if (packs.empty()) {
                shopStage_ = 3;
                return Shop();
            }
            shopStage_ = 2;
            long long& want = gemShop_ ? wantGems_ : wantCoins_;
            if (want > 0) {
                // The smallest pack that covers the shortfall, else the largest there is.
                const Pack* pick = nullptr;
                for (const Pack& pack : packs) {
                    const bool covers = pack.gives >= want;
                    if (pick == nullptr || (covers && (pick->gives < want || pack.gives < pick->gives)) ||
                        (!covers && pick->gives < want && pack.gives > pick->gives)) {
                        pick = &pack;
                    }
                }
                want = 0;
                return pick->at;
            }
            // Nothing in view: one of the two cheapest.
            std::sort(packs.begin(), packs.end(), [](const Pack& a, const Pack& b) { return a.gives < b.gives; });
            return packs[static_cast<std::size_t>(rng_.Range(0, std::min<int>(2, static_cast<int>(packs.size()))))].at;
        }
        case 2:
            // Its confirmation comes up and is answered with the other popups.
            if (++waited_ < kPopupLooks / 2) return std::nullopt;
            waited_ = 0;
            shopStage_ = 3;
            [[fallthrough]];
        case 3: shopStage_ = kDone; return PressablePoint(c_.shopClose);
        default: return std::nullopt;
    }
}

Point LobbyPolicy::Energy() {
    switch (energyStage_) {
        case 0: {
            const std::optional<long long> held = ShownNumber(c_.energyHeld);
            const std::optional<long long> cost = ShownNumber(c_.startEnergy);
            lackingEnergy_ = held && cost && *held < *cost;
            // Everything there costs gems.
            const bool worthALook = Gems() > 0 && (lackingEnergy_ || energyStore_);
            Point p = worthALook ? PressablePoint(c_.energyShop) : std::nullopt;
            // The figures are filled, and the lobby comes up, a moment after it opens.
            if (!p && (!held || !cost || worthALook) && ++waited_ < kPopupLooks * 2) return std::nullopt;
            waited_ = 0;
            energyStage_ = p ? 1 : kDone;
            return p;
        }
        case 1: {
            if (!Opened(c_.energyShopClose, energyStage_)) return std::nullopt;
            energyStage_ = 2;
            if (lackingEnergy_) {
                if (Point p = Affordable(c_.energyGemRefill, c_.energyGemRefillPrice, Gems())) return p;
                if (const std::optional<long long> price = ShownNumber(c_.energyGemRefillPrice)) Want(true, *price - Gems());
            }
            if (energyStore_) {
                if (Point p = Affordable(c_.energyUpgrade, c_.energyUpgradePrice, Gems())) return p;
            }
            return Energy();
        }
        case 2: energyStage_ = kDone; return PressablePoint(c_.energyShopClose);
        default: return std::nullopt;
    }
}

Point LobbyPolicy::Boost() {
    switch (boostStage_) {
        case 0: {
            // Up only once it has recharged: taken whenever it is.
            boostStage_ = kDone;
            Point p = PressablePoint(c_.boost);
            if (p) boostStage_ = 1;
            return p;
        }
        case 1: {
            if (!Opened(c_.boostClose, boostStage_)) return std::nullopt;
            boostStage_ = 2;
            const std::optional<long long> price = ShownNumber(c_.boostPrice);
            if (boostForCoins_ && price && *price <= Coins()) {
                if (Point p = PressablePoint(c_.boostCoin)) return p;
            }
            if (Point p = PressablePoint(c_.boostAd)) return p;
            return Boost();
        }
        case 2:
            // Paid for, the popup closes itself; the advertisement's may leave it up.
            if (++waited_ < kPopupLooks / 2) return std::nullopt;
            waited_ = 0;
            boostStage_ = kDone;
            return PressablePoint(c_.boostClose);
        default: return std::nullopt;
    }
}

Point LobbyPolicy::Leftovers() {
    for (const std::string* close : {&c_.shopClose, &c_.energyShopClose, &c_.boostClose, &c_.researchClose, &c_.collectionClose}) {
        if (Point p = PressablePoint(*close)) return p;
    }
    return std::nullopt;
}

Point LobbyPolicy::Chooser(const ChooserControls& c, ChooserStep& step) {
    const std::optional<std::string> status = IsShown(c.status) ? LabelText(c.status) : std::nullopt;
    const bool owned = status && *status == c.owned;
    switch (step.stage) {
        case 0: {
            step.stage = 2;
            // One step along: what lies beyond is for a later visit.
            if (owned) {
                if (Point p = PressablePoint(c.right)) {
                    step.stage = 1;
                    return p;
                }
            }
            // The saved choice cannot be played (nothing owned is shown): back to the one before.
            if (!owned) {
                if (Point p = PressablePoint(c.left)) return p;
            }
            return std::nullopt;
        }
        case 1: {
            step.stage = 2;
            if (owned) return std::nullopt;
            if (Point buy = PressablePoint(c.buy)) {
                const std::string priceLabel = c.buy + "/" + c.price;
                const std::optional<std::string> text = LabelText(priceLabel);
                const std::optional<long long> price = ShownNumber(priceLabel);
                const bool gems = text && text->find("GEM") != std::string::npos;
                const long long balance = gems ? Gems() : Coins();
                if (price && *price <= balance) return buy;
                // Out of reach for now: something to shop for.
                if (price) Want(gems, *price - balance);
            }
            return PressablePoint(c.left);
        }
        default: return std::nullopt;
    }
}

Point LobbyPolicy::Map() {
    const bool locked = IsShown(c_.mapLock);
    switch (mapStage_) {
        case 0:
            // Locked where it stands (a saved choice beyond the level): step back first.
            if (locked) {
                mapStage_ = 2;
                return Map();
            }
            mapStage_ = 1;
            if (Point p = PressablePoint(c_.mapRight)) return p;
            mapStage_ = 3;
            return std::nullopt;
        case 1:
            if (locked) {
                mapStage_ = 2;
                return Map();
            }
            // Unlocked: on to the next one.
            if (Point p = PressablePoint(c_.mapRight)) return p;
            mapStage_ = 3;
            return std::nullopt;
        case 2:
            if (!locked) {
                mapStage_ = 3;
                return std::nullopt;
            }
            if (Point p = PressablePoint(c_.mapLeft)) return p;
            mapStage_ = 3;
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace Brannock::App::Autoplay
