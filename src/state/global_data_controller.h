#pragma once
// The global game state: the saved record "GlobalData" with its property mirrors (setters save at
// once), the game-wide constants, the lobby's selections and the counters of the running stage.
// It lives for the whole run: the first instance keeps itself across scene loads, later copies
// destroy their own object.
//
// Properties read as X() and write as SetX(value). Card, gun and map records are owned by the
// content and the card presenter; the statics below only point at them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {

class CardSetting;
class GunSettings;
namespace Map {
class Setting;
}

class GlobalDataController : public Engine::Component {
public:
    enum class GunType { Pistol = 0, Shotgun = 1, AssaultRifle = 2, SniperRifle = 3 };
    enum class AmmoType { BulletAmmo = 0, LaserAmmo = 1, PlasmaAmmo = 2 };
    enum class ModelType {
        BusinessMan = 0, FireFighter = 1, Hobo = 2, Pimp = 3, Policeman = 4, Prostitute = 5, Punk = 6,
        RiotCop = 7, RoadWorker = 8, Robber = 9, Sheriff = 10, StreetMan = 11, Trucker = 12, Woman = 13,
    };
    enum class GenderType { Male = 0, Female = 1, Zombie = 2, None = 3 };
    // Value counts of the enumerations above (they size the record lists and the lobby's ranges).
    static constexpr int GunTypeCount = 4;
    static constexpr int AmmoTypeCount = 3;
    static constexpr int ModelTypeCount = 14;

    // The saved record, stored as JSON under "GlobalData" with these keys in this order.
    class Data {
    public:
        // Play statistics of one gun, ammunition or character card.
        class AchievementRecord {
        public:
            int CardType = 0;  // the card's CardSetting::CardType, as its integer value
            double PlayTime = 0;
            std::int32_t MonsterKill = 0;

            template <class Self, class V>
            static void Fields(Self& self, V& v) {
                v("CardType", self.CardType);
                v("PlayTime", self.PlayTime);
                v("MonsterKill", self.MonsterKill);
            }

            AchievementRecord() = default;
            explicit AchievementRecord(int cardType) : CardType(cardType) {}
            // Logs "카드 = <type name>  플레이타임 = <PlayTime> 죽인 몬스터 = <MonsterKill>".
            void Print() const;
        };

        std::int32_t GambleComboCount = 0;
        std::int32_t SelectedGun = 9;
        std::int32_t SelectedAmmo = 13;
        std::int32_t SelectedCharacter = 16;
        std::int32_t UseUpgradeAbleSlotCount = 1;
        std::int32_t SelectedMap = 0;
        std::int32_t SelectedStage = 0;
        float SoundValue = 1.0f;
        float MusicValue = 1.0f;
        bool VibrationValue = true;
        std::vector<AchievementRecord> AchievementRecordListForWeapon;
        std::vector<AchievementRecord> AchievementRecordListForAmmo;
        std::vector<AchievementRecord> AchievementRecordListForCharacter;

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("GambleComboCount", self.GambleComboCount);
            v("SelectedGun", self.SelectedGun);
            v("SelectedAmmo", self.SelectedAmmo);
            v("SelectedCharacter", self.SelectedCharacter);
            v("UseUpgradeAbleSlotCount", self.UseUpgradeAbleSlotCount);
            v("SelectedMap", self.SelectedMap);
            v("SelectedStage", self.SelectedStage);
            v("SoundValue", self.SoundValue);
            v("MusicValue", self.MusicValue);
            v("VibrationValue", self.VibrationValue);
            v("AchievementRecordListForWeapon", self.AchievementRecordListForWeapon);
            v("AchievementRecordListForAmmo", self.AchievementRecordListForAmmo);
            v("AchievementRecordListForCharacter", self.AchievementRecordListForCharacter);
        }

        // Defaults, with one record per gun, ammunition and character type.
        Data();
        // Appends the records a list is missing, so each list holds one record per type in type
        // order (100 + i, 200 + i, 300 + i); complete lists are left as they are.
        void Initialize();
    };

    // ---- Game-wide constants.
    static constexpr int GambleGem = 10;
    static constexpr int GamblePerValue = 3;
    static constexpr int GambleMaxRate = 30;
    static constexpr int GambleDefaultRate = 10;
    static constexpr int GunCardStartIndex = 9;
    static constexpr int AmmoCardStartIndex = 13;
    static constexpr int CharacterCardStartIndex = 16;
    static constexpr float DefaultCriticalChance = 10.0f;
    static constexpr int DefaultCriticalDamage = 150;
    static constexpr std::string_view RobbySceneName = "1.Brannock-Robby";
    static constexpr int MaxUpgradeSlotCount = 3;
    static constexpr std::array<int, 3> CardAddPrices{100, 500, 2000};
    static constexpr float AirStrikeRechargingValue = 0.0075f;
    static constexpr int AirStrikeDamage = 50;
    static constexpr int DefaultConsumeEnergy = 10;
    static constexpr int ConsumeEnergyByRound = 1;
    static constexpr int NoEnergyStartHealthPointRate = 10;
    static constexpr int BoostStartIncreaseDamageRate = 20;
    static constexpr int BoostRechargeTime = 300;
    static constexpr int PlayerHealth = 50;
    static constexpr int OneMoreAgainGem = 100;
    static constexpr int RechargeEnergyGem = 1200;
    static constexpr int RoundEndRewardTimes = 2;
    static constexpr int MonsterMaxLevel = 4;
    static constexpr int MonsterSpawnLimitIncreaseValue = 2;
    static constexpr std::array<int, 3> MaxStages{15, 16, 17};
    static constexpr int ReachedRoundDivisionValue = 5;

    // The key of the saved record.
    static constexpr std::string_view SaveKey = "GlobalData";

    // ---- The current selection and stage (all start at 0, false or empty).
    static GlobalDataController* Instance;
    static CardSetting* SelectedCharacterCard;
    static CardSetting* SelectedWeaponCard;
    static CardSetting* SelectedAmmoCard;
    static CardSetting* PreviousCharacterCard;
    static CardSetting* PreviousWeaponCard;
    static CardSetting* PreviousAmmoCard;
    static Map::Setting* MapSetting;
    static GunSettings* SelectedBaseGunSetting;
    static int SelectRound;
    static bool NoEnergyStart;
    static bool BoostStart;
    static int ResurrectionCount;
    static Engine::Ref<Engine::Transform> Player;
    static int CurrentRound;
    static int CurrentStageTotalKill;
    static int PlayerLevel;
    static int StageGainedCoin;
    static int StageGainedXP;
    static int StageGainedGem;
    // Cards the running stage may offer, filled by the card presenter just before a stage: the
    // character, gun and ammunition cards, and all of them after the usable upgrade cards.
    static std::vector<CardSetting*> SelectAbleCharacterCard;
    static std::vector<CardSetting*> SelectAbleWeaponCard;
    static std::vector<CardSetting*> SelectAbleAmmoCard;
    static std::vector<CardSetting*> SelectAbleAllCard;

    GlobalDataController() = default;
    ~GlobalDataController() override;

    // ---- Saved properties: the setters write mirror and record, then save.
    [[nodiscard]] int GambleComboCount() const { return gambleComboCount; }
    void SetGambleComboCount(int value);
    [[nodiscard]] int SelectedCharacter() const { return selectedCharacter; }
    void SetSelectedCharacter(int value);
    [[nodiscard]] int SelectedAmmo() const { return selectedAmmo; }
    void SetSelectedAmmo(int value);
    [[nodiscard]] int SelectedGun() const { return selectedGun; }
    void SetSelectedGun(int value);
    [[nodiscard]] int UseUpgradeAbleSlotCount() const { return useUpgradeAbleSlotCount; }
    void SetUseUpgradeAbleSlotCount(int value);
    [[nodiscard]] int SelectedMap() const { return selectedMap; }
    void SetSelectedMap(int value);
    [[nodiscard]] int SelectedStage() const { return selectedStage; }
    void SetSelectedStage(int value);
    [[nodiscard]] float SoundValue() const { return soundValue; }
    void SetSoundValue(float value);
    [[nodiscard]] float MusicValue() const { return musicValue; }
    void SetMusicValue(float value);
    [[nodiscard]] bool VibrationValue() const { return vibrationValue; }
    void SetVibrationValue(bool value);
    // The record lists themselves (shared with the record: changes show in the next save).
    // Their setters replace the list without saving.
    [[nodiscard]] std::vector<Data::AchievementRecord>& AchievementRecordListForWeapon() {
        return data.AchievementRecordListForWeapon;
    }
    void SetAchievementRecordListForWeapon(std::vector<Data::AchievementRecord> value);
    [[nodiscard]] std::vector<Data::AchievementRecord>& AchievementRecordListForAmmo() {
        return data.AchievementRecordListForAmmo;
    }
    void SetAchievementRecordListForAmmo(std::vector<Data::AchievementRecord> value);
    [[nodiscard]] std::vector<Data::AchievementRecord>& AchievementRecordListForCharacter() {
        return data.AchievementRecordListForCharacter;
    }
    void SetAchievementRecordListForCharacter(std::vector<Data::AchievementRecord> value);

    // The per-stage gun record (the selected gun with cards applied); owned by the stage, not saved.
    [[nodiscard]] GunSettings* SelectedGunSetting() const { return selectedGunSetting; }
    void SetSelectedGunSetting(GunSettings* value) { selectedGunSetting = value; }

    // The record as last loaded or saved.
    [[nodiscard]] const Data& GetData() const { return data; }

    // min(GambleMaxRate, GambleDefaultRate + GambleComboCount * GamblePerValue): 10, 13, ... 30 percent.
    [[nodiscard]] int GambleCurrentSuccessRate() const;

    // Writes the record under "GlobalData" (completing the record lists first when the key is new).
    void Save();
    // Clears the per-stage statics; called when a stage is left for the lobby.
    static void Initialize();
    // Energy price of a start: min(maxCount, DefaultConsumeEnergy + (pivotCount - roundCount) * ConsumeEnergyByRound).
    [[nodiscard]] static int GetConsumeEnergy(int pivotCount, int roundCount, int maxCount);
    // Another research slot can still be opened (requires a living Instance).
    [[nodiscard]] static bool CanSlot();

    // ---- Card-dependent members (implemented with the cards, guns and maps).
    // target with rapidFireCooldown and maxAmmo recomputed from SelectedBaseGunSetting by the damage calculator.
    [[nodiscard]] static GunSettings UpdateGunSettingByCards(GunSettings target);
    // Female for Prostitute and Woman, None outside the characters, else Male.
    [[nodiscard]] static GenderType GetGenderTypeOnSelectedCharacter();
    // The cards of SelectAbleAllCard below their maximum stack, shuffled, at most 6.
    [[nodiscard]] static std::vector<CardSetting*> GetSixCardExcludingNotMaxStack();
    // The cards of SelectAbleAllCard taken at least once in this stage, in list order.
    [[nodiscard]] static std::vector<CardSetting*> GetAppliedCardsToPlayer();
    // Development log of the stage's card lists and the selected map.
    static void HasCardsPrint();
    // Resets energy, experience, coins, gems, map progress and cards, then this record.
    void AllReset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A new default record, mirrored and saved.
    void Reset();
    void Load();
    // A loaded record's research slots and gamble combo brought into what the rules allow (logged).
    static void KeepInBounds(Data& loaded);
    void Synchronization();

    int gambleComboCount = 0;
    int selectedCharacter = 0;
    int selectedAmmo = 0;
    int selectedGun = 0;
    int useUpgradeAbleSlotCount = 0;
    int selectedMap = 0;
    int selectedStage = 0;
    float soundValue = 0;
    float musicValue = 0;
    bool vibrationValue = false;
    Data data;
    GunSettings* selectedGunSetting = nullptr;
};

}  // namespace VeldmarkStudio::Brannock
