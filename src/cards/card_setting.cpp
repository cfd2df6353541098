/*
 * Keeps a card's research progress both in the record that goes to the store and in the mirror
 * fields that readers use, and turns a finished research into a new level. Load and Reset fill the
 * record, then Synchronization copies it to the mirrors; later changes go through the saving
 * setters, which store the whole record each time. A timed research that has run out is announced
 * by an event, while GetUpgradeResult applies its outcome according to how it was paid. Texts and
 * prices are computed from the mirrors on request.
 */
#include "cards/card_setting.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <utility>

#include "cards/card_property.h"
#include "cards/card_upgrade_events.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/record_json.h"
#include "platform/text/enum_names.h"
#include "platform/text/text.h"
#include "progression/next_value_calculator.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using CT = CardSetting::CardType;

// TypeName and TryParseType share this table, so one row serves both directions. A new card type
// needs a row here and a larger count.
constexpr Engine::Text::EnumNames<CT, 30> kCardTypeNames{{
    {CT::AttackSpeed, "AttackSpeed"},   {CT::MagazineCapacity, "MagazineCapacity"},
    {CT::CriticalDamage, "CriticalDamage"}, {CT::CriticalChance, "CriticalChance"},
    {CT::MaxHP, "MaxHP"},               {CT::AirStrikeDamage, "AirStrikeDamage"},
    {CT::AngerRecharge, "AngerRecharge"}, {CT::Coin, "Coin"},
    {CT::XP, "XP"},                     {CT::Pistol, "Pistol"},
    {CT::Shotgun, "Shotgun"},           {CT::AssaultRifle, "AssaultRifle"},
    {CT::SniperRifle, "SniperRifle"},   {CT::BulletAmmo, "BulletAmmo"},
    {CT::LaserAmmo, "LaserAmmo"},       {CT::PlasmaAmmo, "PlasmaAmmo"},
    {CT::BusinessMan, "BusinessMan"},   {CT::FireFighter, "FireFighter"},
    {CT::Hobo, "Hobo"},                 {CT::Pimp, "Pimp"},
    {CT::Policeman, "Policeman"},       {CT::Prostitute, "Prostitute"},
    {CT::Punk, "Punk"},                 {CT::RiotCop, "RiotCop"},
    {CT::RoadWorker, "RoadWorker"},     {CT::Robber, "Robber"},
    {CT::Sheriff, "Sheriff"},           {CT::StreetMan, "StreetMan"},
    {CT::Trucker, "Trucker"},           {CT::Woman, "Woman"},
}};

// Negative amounts also take the plain branch, so -1234 gets no separators.
std::string PriceText(std::int32_t amount) {
    return amount < 10 ? Engine::Text::ToString(amount) : Engine::Text::GroupedThousands(amount);
}

template <class Describe>
std::string JoinLines(const std::vector<CardProperty*>& properties, Describe describe) {
    std::string out;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // The break goes before every entry but the first, so an empty list gives an empty text.
        if (i > 0) out += '\n';
        out += describe(*properties[i]);
    }
    return out;
}

}  // namespace

std::unique_ptr<CardSetting> CardSetting::Instantiate(const CardSetting& asset) {
    // The copy keeps the name and therefore the same SaveKey: a saving setter called on a stage
    // copy writes to the original card's record.
    auto copy = std::make_unique<CardSetting>(asset);
    // Only what the asset itself carries survives a copy; the research bookkeeping starts over.
    const CardSetting defaults;
    // Assigned directly, since the setters would save these defaults to the store. The copied
    // cardData keeps its own values, so calling Synchronization on the copy would bring them back.
    copy->sortIndex = defaults.sortIndex;
    copy->researchSlotIndex = defaults.researchSlotIndex;
    copy->whoCallToUpgrade = defaults.whoCallToUpgrade;
    copy->isUpgrading = defaults.isUpgrading;
    copy->shownUpgradeComplate = defaults.shownUpgradeComplate;
    return copy;
}

void CardSetting::SetUseAble(bool v) {
    useAble = v;
    cardData.UseAble = v;
    Save();
}

// No range check here: GetUpgradeResult clamps before calling, and KeepInRange looks at the level
// only during Load.
void CardSetting::SetLevel(std::int32_t v) {
    level = v;
    cardData.Level = v;
    Save();
}

void CardSetting::SetDurability(std::int32_t v) {
    durability = v;
    cardData.Durability = v;
    Save();
}

void CardSetting::SetSortIndex(std::int32_t v) {
    sortIndex = v;
    cardData.SortIndex = v;
    Save();
}

void CardSetting::SetResearchSlotIndex(std::int32_t v) {
    researchSlotIndex = v;
    cardData.ResearchSlotIndex = v;
    Save();
}

void CardSetting::SetWhoCallToUpgrade(CallToUpgrade v) {
    whoCallToUpgrade = v;
    cardData.WhoCallToUpgrade = v;
    Save();
}

void CardSetting::SetIsUpgrading(bool v) {
    isUpgrading = v;
    cardData.IsUpgrading = v;
    Save();
}

void CardSetting::SetShownUpgradeComplate(bool v) {
    shownUpgradeComplate = v;
    cardData.ShownUpgradeComplate = v;
    Save();
}

// The timer has no mirror to update. Changes made through the reference from UpgradeTimeset() do
// not save by themselves; they reach the store with the next Save.
void CardSetting::SetUpgradeTimeset(const Timeset& v) {
    cardData.UpgardeTimeset = v;
    Save();
}

void CardSetting::Save() const { Engine::SaveRecord(SaveKey(), cardData); }

void CardSetting::Load() {
    // A new card (or one whose text was set aside, or held as the only copy) starts from what the
    // asset holds.
    if (Engine::LoadOrSeedRecord(SaveKey(), cardData, CardData(false)) == Engine::LoadOutcome::Loaded && KeepInRange()) Save();
    // Runs whatever the load outcome, and after the corrections, so the mirrors take over the
    // corrected level and not the one read.
    Synchronization();
}

// Changes cardData only; Load saves and mirrors the result afterwards.
bool CardSetting::KeepInRange() {
    std::string problems;
    const auto note = [&problems](std::string_view field, const std::string& read, const std::string& used) {
        if (!problems.empty()) problems += "; ";
        problems += "field \"" + std::string(field) + "\": " + read + ", using " + used;
    };
    // A negative maxLevel counts as 0, because std::clamp needs its lower bound not above the
    // upper one. With maxLevel 25, a stored 40 becomes 25 and a stored -3 becomes 0.
    const std::int32_t top = std::max(maxLevel, 0);
    if (cardData.Level < 0 || cardData.Level > top) {
        const std::int32_t used = std::clamp(cardData.Level, 0, top);
        note("Level", Engine::Text::ToString(cardData.Level) + " is outside 0.." + Engine::Text::ToString(top),
             Engine::Text::ToString(used));
        cardData.Level = used;
    }
    // Compared as integers because a stored number need not match any enumerator.
    const auto who = static_cast<std::int32_t>(cardData.WhoCallToUpgrade);
    if (who < static_cast<std::int32_t>(CallToUpgrade::Coin) || who > static_cast<std::int32_t>(CallToUpgrade::None)) {
        // Nothing says how an unknown research was paid: it yields no result rather than a guess.
        note("WhoCallToUpgrade", Engine::Text::ToString(who) + " is not a way to pay",
             Engine::Text::ToString(static_cast<std::int32_t>(CallToUpgrade::None)));
        cardData.WhoCallToUpgrade = CallToUpgrade::None;
    }
    if (problems.empty()) return false;
    // Saving the corrected record is only safe once the text as it was is kept; a held key is
    // not written over by Save.
    (void)Engine::Detail::KeepOutOfRangeRecord(SaveKey(), problems);
    return true;
}

void CardSetting::Reset() {
    cardData = CardData(false);
    Synchronization();
    // Synchronization has just set level to 0, so the first test passes only for an unlockLevel of
    // 0 or less. Otherwise the player decides: with unlockLevel 5, player level 4 leaves the card
    // locked and 5 unlocks it.
    if (level >= unlockLevel || GlobalDataController::PlayerLevel >= unlockLevel) SetUseAble(true);
    // Needed for a card that stays locked, where SetUseAble has not saved the new record.
    Save();
}

void CardSetting::Synchronization() {
    useAble = cardData.UseAble;
    level = cardData.Level;
    durability = cardData.Durability;
    sortIndex = cardData.SortIndex;
    researchSlotIndex = cardData.ResearchSlotIndex;
    whoCallToUpgrade = cardData.WhoCallToUpgrade;
    isUpgrading = cardData.IsUpgrading;
    shownUpgradeComplate = cardData.ShownUpgradeComplate;
}

void CardSetting::CheckTheCardToUpgradeComplated() {
    // Nothing here clears isUpgrading, so each further call raises the event again until it is
    // cleared elsewhere.
    if (isUpgrading && !UpgradeTimeset().IsUpgrading()) CardUpgradeEvents::UpgradeComplateEvent().Invoke(this);
}

std::string CardSetting::AllDescription() const {
    return JoinLines(Properties, [this](const CardProperty& p) { return p.GetCompletedDescripsion(level); });
}

std::string CardSetting::AllDescriptionForUpgradeInfo() const {
    return JoinLines(Properties, [this](const CardProperty& p) { return p.GetCompletedDescripsionForUpgradeInfo(level); });
}

std::string CardSetting::AllDescriptionForSelectedCardInfo() const {
    return JoinLines(Properties,
                     [this](const CardProperty& p) { return p.GetSelectedCardDescripsion(level, stackCount); });
}

std::string CardSetting::AllDescriptionForSelectedCardInfoNoNextValue() const {
    return JoinLines(Properties, [this](const CardProperty& p) {
        return p.GetSelectedCardDescripsionNoNextValue(level, stackCount);
    });
}

std::string CardSetting::PredictUpgradeComplateLevelToString(const CardSetting& card) {
    // Displayed levels start at 1 while stored ones start at 0. With maxLevel 25, level 24 gives
    // "26" and level 25 gives "MAX".
    if (card.level + 1 > card.maxLevel) return "MAX";
    return Engine::Text::ToString(card.level + 2);
}

std::string CardSetting::PredictGambleSuccessLevelToString(const CardSetting& card) {
    return PredictUpgradeComplateLevelToString(card);
}

void CardSetting::CancelToUpgrade(CardSetting& card) {
    // Resets the timer in memory only; the save inside SetIsUpgrading stores it. The payment kind
    // and research slot stay as they were.
    card.UpgradeTimeset().Reset();
    card.SetIsUpgrading(false);
    card.SetShownUpgradeComplate(true);
}

// Leaves whoCallToUpgrade and isUpgrading untouched, so a second call would apply another result.
std::optional<CardSetting::UpgradeData> CardSetting::GetUpgradeResult(CardSetting& card) {
    UpgradeData result;
    switch (card.whoCallToUpgrade) {
        case CallToUpgrade::Coin:
        case CallToUpgrade::Gem:
            // At maxLevel the level stays put, yet the research still counts as a success.
            card.SetLevel(std::min(card.level + 1, card.maxLevel));
            result.IsSuccess = true;
            break;
        case CallToUpgrade::Gamble: {
            GlobalDataController* global = GlobalDataController::Instance;
            assert(global != nullptr && "a gamble needs the global game state");
            const int rate = global->GambleCurrentSuccessRate();
            const int draw = Engine::Random::Range(0, 100);
            // A draw equal to the rate loses: at rate 30, 29 wins and 30 does not.
            if (draw < rate) {
                const int combo = global->GambleComboCount();
                // Stops at the largest int, since signed overflow is undefined.
                global->SetGambleComboCount(combo < std::numeric_limits<int>::max() ? combo + 1 : combo);
                card.SetLevel(std::min(card.level + 1, card.maxLevel));
                result.IsSuccess = true;
            } else {
                // A lost gamble costs one level, 4 to 3, but never goes below 0, and ends the
                // combo.
                card.SetLevel(std::max(card.level - 1, 0));
                global->SetGambleComboCount(0);
                result.IsSuccess = false;
            }
            break;
        }
        case CallToUpgrade::None:
        default:
            // An empty result means nothing was applied, unlike a lost gamble, which returns data
            // with IsSuccess false.
            return std::nullopt;
    }
    // Read after SetLevel, so it holds the new stored level, one less than the displayed one.
    result.SuccessLevel = card.level;
    return result;
}

std::int32_t CardSetting::RequireCoin(const CardSetting& card) {
    return NextValueCalculator::GetRequireCoinByLevel(card.maxLevel, card.level);
}

std::int32_t CardSetting::RequireGem(const CardSetting& card) {
    return NextValueCalculator::GetRequireGemByLevel(card.maxLevel, card.level);
}

std::string CardSetting::RequireCoinToString(const CardSetting& card) { return PriceText(RequireCoin(card)); }

std::string CardSetting::RequireGemToString(const CardSetting& card) { return PriceText(RequireGem(card)); }

std::string CardSetting::UpgradeRemainTimeToString(CardSetting& card) {
    if (card.isUpgrading) {
        // Ended but not yet taken up by the message queue (the device clock jumped on, or the
        // next look is a moment away): the research has no time left, not a negative one.
        if (!card.UpgradeTimeset().IsUpgrading()) return Timeset::SecondsToTimeToString(0);
        return card.UpgradeTimeset().GetRemainTimeToString();
    }
    return Timeset::SecondsToTimeToString(NextValueCalculator::GetUpgradeTimeByLevel(card.maxLevel, card.level));
}

std::string CardSetting::TypeName(CardType t) { return Engine::Text::NameOf(kCardTypeNames, t); }

bool CardSetting::TryParseType(std::string_view name, CardType& out) {
    return Engine::Text::ParseName(kCardTypeNames, name, out);
}

}  // namespace VeldmarkStudio::Brannock
