/*
 * Holds the player's saved selections, settings and achievement lists in one record, and the state
 * of the current run in statics. Awake loads the record, and the first controller stays as
 * Instance across scenes. Load repairs what it read and then copies the values into cached fields
 * through Synchronization. Most setters change record and cached field together and save at once,
 * while the achievement setters leave saving to the caller. Reset replaces the record, whereas
 * Initialize clears only values of the run.
 */
#include "state/global_data_controller.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/store/record_json.h"
#include "progression/next_value_calculator.h"

namespace VeldmarkStudio::Brannock {

namespace {

// The entry at index i has the type base + i, so ammo type 203 sits at index 3.
constexpr int kWeaponTypeBase = 100;
constexpr int kAmmoTypeBase = 200;
constexpr int kCharacterTypeBase = 300;

// Appends only the missing tail; existing entries stay and a longer list is not cut. Two entries
// with base 100 and count 5 gain 102, 103 and 104.
void Complete(std::vector<GlobalDataController::Data::AchievementRecord>& list, int base, int count) {
    for (int i = static_cast<int>(list.size()); i < count; ++i) list.emplace_back(base + i);
}

}  // namespace

// ---------------------------------------------------------------- statics

GlobalDataController* GlobalDataController::Instance = nullptr;
// These are plain pointers that this code neither creates nor deletes. They start as null, so
// readers have to allow for no selection.
CardSetting* GlobalDataController::SelectedCharacterCard = nullptr;
CardSetting* GlobalDataController::SelectedWeaponCard = nullptr;
CardSetting* GlobalDataController::SelectedAmmoCard = nullptr;
CardSetting* GlobalDataController::PreviousCharacterCard = nullptr;
CardSetting* GlobalDataController::PreviousWeaponCard = nullptr;
CardSetting* GlobalDataController::PreviousAmmoCard = nullptr;
Map::Setting* GlobalDataController::MapSetting = nullptr;
GunSettings* GlobalDataController::SelectedBaseGunSetting = nullptr;
// Initialize leaves this alone, so the chosen starting round survives the clearing of the run's
// counters.
int GlobalDataController::SelectRound = 0;
bool GlobalDataController::NoEnergyStart = false;
bool GlobalDataController::BoostStart = false;
int GlobalDataController::ResurrectionCount = 0;
Engine::Ref<Engine::Transform> GlobalDataController::Player;
int GlobalDataController::CurrentRound = 0;
int GlobalDataController::CurrentStageTotalKill = 0;
int GlobalDataController::PlayerLevel = 0;
int GlobalDataController::StageGainedCoin = 0;
int GlobalDataController::StageGainedXP = 0;
int GlobalDataController::StageGainedGem = 0;
std::vector<CardSetting*> GlobalDataController::SelectAbleCharacterCard;
std::vector<CardSetting*> GlobalDataController::SelectAbleWeaponCard;
std::vector<CardSetting*> GlobalDataController::SelectAbleAmmoCard;
std::vector<CardSetting*> GlobalDataController::SelectAbleAllCard;

// ---------------------------------------------------------------- record

GlobalDataController::Data::Data() { Initialize(); }

// Can be repeated freely: a complete list gains nothing. The constructor, Load and the first Save
// all rely on that.
void GlobalDataController::Data::Initialize() {
    Complete(AchievementRecordListForWeapon, kWeaponTypeBase, GunTypeCount);
    Complete(AchievementRecordListForAmmo, kAmmoTypeBase, AmmoTypeCount);
    Complete(AchievementRecordListForCharacter, kCharacterTypeBase, ModelTypeCount);
}

// ---------------------------------------------------------------- lifecycle

void GlobalDataController::Awake() {
    Load();
    if (Instance != nullptr) {
        Destroy(gameObject());
        return;
    }
    // Assigned after Load, so whoever finds the controller through Instance sees a filled record
    // and matching cached fields.
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void GlobalDataController::OnDestroy() {
    // The statics outlive the object; nobody may reach it through Instance afterwards.
    if (Instance == this) Instance = nullptr;
}

GlobalDataController::~GlobalDataController() {
    // Belt and braces with OnDestroy: nothing may reach freed memory through Instance.
    if (Instance == this) Instance = nullptr;
}

// Stores data, not the cached fields, so a value has to be in data before this is called.
void GlobalDataController::Save() {
    if (!Engine::PlayerPrefs::HasKey(SaveKey)) data.Initialize();
    Engine::SaveRecord(SaveKey, data);
}

void GlobalDataController::Load() {
    // On the first run this writes the defaults held in data, so the read below finds a record.
    if (!Engine::PlayerPrefs::HasKey(SaveKey)) Save();
    Data loaded;
    const Engine::LoadOutcome outcome = Engine::LoadRecord(SaveKey, loaded);
    // Lists are found by position (type - 100 and so on): a record that lost entries must not
    // send those lookups past the end.
    loaded.Initialize();
    // Has to come before the copy into data, because Synchronization passes the values on to the
    // cached fields unchecked.
    KeepInBounds(loaded);
    data = std::move(loaded);
    Synchronization();
    // A text set aside is replaced by the default at once; a text that could not be set aside
    // (LoadOutcome::Held) is the only copy of the player's progress and stays where it is.
    if (outcome == Engine::LoadOutcome::Recovered) Save();
}

void GlobalDataController::KeepInBounds(Data& loaded) {
    // Only a damaged or hand-edited record holds these; the lobby would offer no research at all
    // (no slot), more slots than can be bought, or a gamble rate below zero.
    if (loaded.UseUpgradeAbleSlotCount < 1 || loaded.UseUpgradeAbleSlotCount > MaxUpgradeSlotCount) {
        // Moves the count to the nearest limit: 0 becomes 1, and anything too high becomes
        // MaxUpgradeSlotCount.
        const int kept = std::clamp(loaded.UseUpgradeAbleSlotCount, 1, MaxUpgradeSlotCount);
        Engine::Debug::LogError("record \"GlobalData\": UseUpgradeAbleSlotCount " + std::to_string(loaded.UseUpgradeAbleSlotCount) +
                                " is outside 1.." + std::to_string(MaxUpgradeSlotCount) + "; using " + std::to_string(kept));
        // Overwritten only after the log line, which still needs the rejected value.
        loaded.UseUpgradeAbleSlotCount = kept;
    }
    if (loaded.GambleComboCount < 0) {
        Engine::Debug::LogError("record \"GlobalData\": GambleComboCount " + std::to_string(loaded.GambleComboCount) +
                                " is below 0; using 0");
        loaded.GambleComboCount = 0;
    }
}

void GlobalDataController::Reset() {
    // A new Data already has its full achievement lists from its constructor. The statics of the
    // run are not touched.
    data = Data();
    Synchronization();
    Save();
}

// Copies one way, from the record to the cached fields. A new cached field must be added here as
// well, or it keeps its old value after Load and Reset. The achievement lists have no cached copy
// to update.
void GlobalDataController::Synchronization() {
    gambleComboCount = data.GambleComboCount;
    selectedCharacter = data.SelectedCharacter;
    selectedAmmo = data.SelectedAmmo;
    selectedGun = data.SelectedGun;
    useUpgradeAbleSlotCount = data.UseUpgradeAbleSlotCount;
    selectedMap = data.SelectedMap;
    selectedStage = data.SelectedStage;
    soundValue = data.SoundValue;
    musicValue = data.MusicValue;
    vibrationValue = data.VibrationValue;
}

// ---------------------------------------------------------------- properties

void GlobalDataController::SetGambleComboCount(int value) {
    // The chained assignment fills the record first and then the cached field, so the two agree
    // before Save writes the whole record. The setters below follow the same pattern.
    gambleComboCount = data.GambleComboCount = value;
    Save();
}

void GlobalDataController::SetSelectedCharacter(int value) {
    selectedCharacter = data.SelectedCharacter = value;
    Save();
}

void GlobalDataController::SetSelectedAmmo(int value) {
    selectedAmmo = data.SelectedAmmo = value;
    Save();
}

void GlobalDataController::SetSelectedGun(int value) {
    selectedGun = data.SelectedGun = value;
    Save();
}

// The caller keeps the value within 1..MaxUpgradeSlotCount, and CanSlot tells whether one more
// fits. A value outside would be stored as given and corrected at the next load.
void GlobalDataController::SetUseUpgradeAbleSlotCount(int value) {
    useUpgradeAbleSlotCount = data.UseUpgradeAbleSlotCount = value;
    Save();
}

void GlobalDataController::SetSelectedMap(int value) {
    selectedMap = data.SelectedMap = value;
    Save();
}

void GlobalDataController::SetSelectedStage(int value) {
    selectedStage = data.SelectedStage = value;
    Save();
}

void GlobalDataController::SetSoundValue(float value) {
    soundValue = data.SoundValue = value;
    Save();
}

void GlobalDataController::SetMusicValue(float value) {
    musicValue = data.MusicValue = value;
    Save();
}

void GlobalDataController::SetVibrationValue(bool value) {
    vibrationValue = data.VibrationValue = value;
    Save();
}

// Replaces the whole list without saving, so call Save afterwards to keep it. The new list must
// keep its order by type, with type 100 at index 0, because entries are found by position.
void GlobalDataController::SetAchievementRecordListForWeapon(std::vector<Data::AchievementRecord> value) {
    data.AchievementRecordListForWeapon = std::move(value);
}

void GlobalDataController::SetAchievementRecordListForAmmo(std::vector<Data::AchievementRecord> value) {
    data.AchievementRecordListForAmmo = std::move(value);
}

void GlobalDataController::SetAchievementRecordListForCharacter(std::vector<Data::AchievementRecord> value) {
    data.AchievementRecordListForCharacter = std::move(value);
}

// ---------------------------------------------------------------- rules

int GlobalDataController::GambleCurrentSuccessRate() const { return NextValueCalculator::GetGambleSuccessRate(GambleComboCount()); }

// Selections, SelectRound and PlayerLevel keep their values. Nothing is saved, since none of these
// counters belongs to the record.
void GlobalDataController::Initialize() {
    NoEnergyStart = false;
    BoostStart = false;
    ResurrectionCount = 0;
    CurrentRound = 0;
    CurrentStageTotalKill = 0;
    StageGainedCoin = 0;
    StageGainedGem = 0;
    StageGainedXP = 0;
}

// Each round that roundCount lies below pivotCount adds ConsumeEnergyByRound. Pivot 5 and round 3
// cost the default plus two such steps, and equal counts cost just the default. Only the upper end
// is limited, so keep roundCount from exceeding pivotCount if the default is to be the minimum.
int GlobalDataController::GetConsumeEnergy(int pivotCount, int roundCount, int maxCount) {
    return std::min(maxCount, DefaultConsumeEnergy + (pivotCount - roundCount) * ConsumeEnergyByRound);
}

bool GlobalDataController::CanSlot() {
    // A live controller is a precondition. The assert vanishes in builds with NDEBUG, so the
    // caller has to make sure of it.
    assert(Instance != nullptr);
    // Strictly below the maximum, so a player who has all the slots gets false.
    return Instance->UseUpgradeAbleSlotCount() < MaxUpgradeSlotCount;
}

}  // namespace VeldmarkStudio::Brannock
