#pragma once
// A card of the collection (upgrade card, gun, ammunition or character) and its saved progress.
// One numbering covers the four families by hundreds; what a card does is given by its effects.
// The saved part (unlocked, research level, running research) lives in the store under
// "Card_" + name; the mirror fields below repeat it so readers need not go through the record,
// and every saving setter writes both and saves at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "progression/timeset.h"

namespace VeldmarkStudio::Brannock {

class CardProperty;

class CardSetting {
public:
    enum class CardType : std::int32_t {
        AttackSpeed = 0,
        MagazineCapacity = 1,
        CriticalDamage = 2,
        CriticalChance = 3,
        MaxHP = 4,
        AirStrikeDamage = 5,
        AngerRecharge = 6,
        Coin = 7,
        XP = 8,
        Pistol = 100,
        Shotgun = 101,
        AssaultRifle = 102,
        SniperRifle = 103,
        BulletAmmo = 200,
        LaserAmmo = 201,
        PlasmaAmmo = 202,
        BusinessMan = 300,
        FireFighter = 301,
        Hobo = 302,
        Pimp = 303,
        Policeman = 304,
        Prostitute = 305,
        Punk = 306,
        RiotCop = 307,
        RoadWorker = 308,
        Robber = 309,
        Sheriff = 310,
        StreetMan = 311,
        Trucker = 312,
        Woman = 313,
    };
    enum class PurchaseType : std::int32_t { Gem = 0, Coin = 1, XP = 2 };
    enum class CallToUpgrade : std::int32_t { Coin = 0, Gem = 1, Gamble = 2, None = 3 };

    // The saved per-card record; keys in this order.
    class CardData {
    public:
        bool UseAble = false;
        std::int32_t Level = 0;
        std::int32_t Durability = 100;
        std::int32_t SortIndex = 0;
        std::int32_t ResearchSlotIndex = -1;
        CallToUpgrade WhoCallToUpgrade = CallToUpgrade::None;
        Timeset UpgardeTimeset;
        bool IsUpgrading = false;
        bool ShownUpgradeComplate = true;

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("UseAble", self.UseAble);
            v("Level", self.Level);
            v("Durability", self.Durability);
            v("SortIndex", self.SortIndex);
            v("ResearchSlotIndex", self.ResearchSlotIndex);
            v("WhoCallToUpgrade", self.WhoCallToUpgrade);
            v("UpgardeTimeset", self.UpgardeTimeset);
            v("IsUpgrading", self.IsUpgrading);
            v("ShownUpgradeComplate", self.ShownUpgradeComplate);
        }

        CardData() = default;
        explicit CardData(bool useAble) : UseAble(useAble) {}
    };

    // Outcome of a finished research: the level after it and whether it succeeded.
    class UpgradeData {
    public:
        std::int32_t SuccessLevel = -1;
        bool IsSuccess = false;
    };

    // ---- Fields in declaration order. The content sets the asset's fields; mirrored fields are
    // written through their saving setters once the card is loaded.
    bool isActivate = false;
    PurchaseType purchaseType = PurchaseType::XP;
    std::int32_t gemPrice = -1;
    std::int32_t coinPrice = -1;
    CardData cardData{false};
    bool useAble = false;
    std::int32_t level = 0;
    std::int32_t durability = 10;
    std::int32_t sortIndex = 0;                                // not carried by copies
    std::int32_t researchSlotIndex = -1;                       // not carried by copies
    CallToUpgrade whoCallToUpgrade = CallToUpgrade::None;      // not carried by copies
    bool isUpgrading = false;                                  // not carried by copies
    bool shownUpgradeComplate = false;                         // not carried by copies
    // (The research timer's mirror is the record's own timer: see UpgradeTimeset().)
    CardType type = CardType::AttackSpeed;
    std::string name;
    std::int32_t value = -1;  // for guns and ammunition the base damage
    std::int32_t maxStack = 2;
    std::int32_t stackCount = 0;  // takes in the running stage (stage copies only)
    std::int32_t maxDurability = 100;
    std::int32_t maxLevel = 25;
    std::int32_t unlockLevel = 0;
    std::string researchTimeFormula = "ResearchTime";
    std::string coinFormula = "Coin";
    std::string sprite;  // picture name
    float scale = 1.0f;
    Engine::Color iconColor = Engine::Color::white();
    std::string title;
    std::vector<CardProperty*> Properties;  // shared effect assets, in order

    CardSetting() = default;

    // A stage copy: every field saved in the asset, the others at their defaults; the effect
    // assets stay shared with the original.
    [[nodiscard]] static std::unique_ptr<CardSetting> Instantiate(const CardSetting& asset);

    // ---- Accessors.
    [[nodiscard]] bool IsActivate() const { return isActivate; }
    [[nodiscard]] PurchaseType CardPurchaseType() const { return purchaseType; }
    [[nodiscard]] std::int32_t GemPrice() const { return gemPrice; }
    [[nodiscard]] std::int32_t CoinPrice() const { return coinPrice; }
    [[nodiscard]] bool UseAble() const { return useAble; }
    [[nodiscard]] std::int32_t Level() const { return level; }
    [[nodiscard]] std::int32_t Durability() const { return durability; }
    [[nodiscard]] std::int32_t SortIndex() const { return sortIndex; }
    [[nodiscard]] std::int32_t ResearchSlotIndex() const { return researchSlotIndex; }
    [[nodiscard]] CallToUpgrade WhoCallToUpgrade() const { return whoCallToUpgrade; }
    [[nodiscard]] bool IsUpgrading() const { return isUpgrading; }
    [[nodiscard]] bool ShownUpgradeComplate() const { return shownUpgradeComplate; }
    [[nodiscard]] Timeset& UpgradeTimeset() { return cardData.UpgardeTimeset; }
    [[nodiscard]] const Timeset& UpgradeTimeset() const { return cardData.UpgardeTimeset; }
    [[nodiscard]] CardType Type() const { return type; }
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] std::int32_t Value() const { return value; }
    [[nodiscard]] std::int32_t MaxStack() const { return maxStack; }
    [[nodiscard]] std::int32_t StackCount() const { return stackCount; }
    [[nodiscard]] std::int32_t MaxDurability() const { return maxDurability; }
    [[nodiscard]] std::int32_t MaxLevel() const { return maxLevel; }
    [[nodiscard]] std::int32_t UnlockLevel() const { return unlockLevel; }
    [[nodiscard]] const std::string& ResearchTimeFormula() const { return researchTimeFormula; }
    [[nodiscard]] const std::string& CoinFormula() const { return coinFormula; }
    [[nodiscard]] const std::string& Sprite() const { return sprite; }
    [[nodiscard]] float Scale() const { return scale; }
    [[nodiscard]] Engine::Color IconColor() const { return iconColor; }
    [[nodiscard]] const std::string& Title() const { return title; }

    // ---- Setters that only change memory.
    void SetIsActivate(bool v) { isActivate = v; }
    void SetCardPurchaseType(PurchaseType v) { purchaseType = v; }
    void SetGemPrice(std::int32_t v) { gemPrice = v; }
    void SetCoinPrice(std::int32_t v) { coinPrice = v; }
    void SetStackCount(std::int32_t v) { stackCount = v; }

    // ---- Setters that write the mirror and the record, then save the record.
    void SetUseAble(bool v);
    void SetLevel(std::int32_t v);
    void SetDurability(std::int32_t v);
    void SetSortIndex(std::int32_t v);
    void SetResearchSlotIndex(std::int32_t v);
    void SetWhoCallToUpgrade(CallToUpgrade v);
    void SetIsUpgrading(bool v);
    void SetShownUpgradeComplate(bool v);
    void SetUpgradeTimeset(const Timeset& v);

    // The store key of the saved record: "Card_" + name.
    [[nodiscard]] std::string SaveKey() const { return "Card_" + name; }
    // Reads the saved record (writing the asset's record first when there is none; an unreadable
    // one is set aside and replaced by the asset's record; values out of range are corrected, the
    // text as it was kept aside) and mirrors it.
    void Load();
    // A new locked record, unlocked again when the card's level or the player's level reaches
    // unlockLevel; mirrored and saved.
    void Reset();
    // Copies the record into the mirror fields.
    void Synchronization();
    // A timed research whose timer has run out goes to the message queue's completion event.
    void CheckTheCardToUpgradeComplated();

    // ---- Descriptions: one line per effect, joined with line breaks (none after the last).
    [[nodiscard]] std::string AllDescription() const;
    [[nodiscard]] std::string AllDescriptionForUpgradeInfo() const;
    [[nodiscard]] std::string AllDescriptionForSelectedCardInfo() const;
    [[nodiscard]] std::string AllDescriptionForSelectedCardInfoNoNextValue() const;

    // Two cards are equal when their types are.
    [[nodiscard]] bool Equals(const CardSetting& other) const { return type == other.type; }

    // ---- Static operations on a card.
    // "MAX" once level + 1 exceeds maxLevel, else the displayed level after a success (level + 2).
    [[nodiscard]] static std::string PredictUpgradeComplateLevelToString(const CardSetting& card);
    [[nodiscard]] static std::string PredictGambleSuccessLevelToString(const CardSetting& card);
    // Resets the timer, clears IsUpgrading and sets ShownUpgradeComplate (saved); no refund.
    static void CancelToUpgrade(CardSetting& card);
    // Applies a finished research: coin and gem raise the level (up to maxLevel), a gamble rolls
    // against the global gamble rate. Nothing (and no change) when no research was started.
    static std::optional<UpgradeData> GetUpgradeResult(CardSetting& card);
    [[nodiscard]] static std::int32_t RequireCoin(const CardSetting& card);
    [[nodiscard]] static std::int32_t RequireGem(const CardSetting& card);
    // Below 10 as a plain integer, from 10 up with thousands separators (1,234).
    [[nodiscard]] static std::string RequireCoinToString(const CardSetting& card);
    [[nodiscard]] static std::string RequireGemToString(const CardSetting& card);
    // The running research's remaining time, or the next research's full time.
    [[nodiscard]] static std::string UpgradeRemainTimeToString(CardSetting& card);
    [[nodiscard]] static int GetWeaponIndex(const CardSetting& card) { return static_cast<int>(card.type) - 100; }
    [[nodiscard]] static int GetAmmoIndex(const CardSetting& card) { return static_cast<int>(card.type) - 200; }

    // ---- Families are ranges of the card number.
    [[nodiscard]] static bool IsUpgradeCard(CardType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < 100; }
    [[nodiscard]] static bool IsGunCard(CardType t) { return static_cast<int>(t) >= 100 && static_cast<int>(t) < 200; }
    [[nodiscard]] static bool IsAmmoCard(CardType t) { return static_cast<int>(t) >= 200 && static_cast<int>(t) < 300; }
    [[nodiscard]] static bool IsCharacterCard(CardType t) { return static_cast<int>(t) >= 300 && static_cast<int>(t) < 400; }

    // Name of a card type ("Pistol"), or its number as text when it has none.
    [[nodiscard]] static std::string TypeName(CardType t);
    [[nodiscard]] static bool TryParseType(std::string_view name, CardType& out);

private:
    void Save() const;
    // Brings a loaded record's values back into what the rules handle (a level beyond maxLevel
    // would break the research tables); true when something had to change.
    bool KeepInRange();
};

}  // namespace VeldmarkStudio::Brannock
