// The members of the global game state that need the cards, guns, maps and the damage calculator.
#include <cassert>
#include <string>

#include "cards/card_setting.h"
#include "cards/damage_calculator.h"
#include "cards/ui_card_presenter.h"
#include "economy/currency/coin_presenter.h"
#include "economy/currency/gem_presenter.h"
#include "economy/energy_model.h"
#include "economy/energy_presenter.h"
#include "economy/experience/exp_model.h"
#include "economy/experience/exp_presenter.h"
#include "platform/clock/date_time.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/text/text.h"
#include "player/gun_settings.h"
#include "state/global_data_controller.h"
#include "state/list_extention.h"
#include "state/map_setting.h"
#include "state/ui_map_model.h"

namespace VeldmarkStudio::Brannock {

namespace {

// Each entry is dereferenced without a check, so the lists passed here must hold no null pointers.
// An empty list prints just its heading.
void PrintCards(const char* heading, const std::vector<CardSetting*>& cards) {
    Engine::Debug::Log(heading);
    for (const CardSetting* card : cards) Engine::Debug::Log("[" + CardSetting::TypeName(card->type) + "]");
}

// ---- The reset of all data reaches each model through its presenter in the current scene.
// A record whose presenter is not in this scene is reset all the same: a full reset that left
// the coins of a player who pressed it in another screen would not be one.
template <class Record, class Presenter>
void ResetThrough(Presenter* presenter, const char* key) {
    // The live path needs both the presenter and its Model. If either is absent, a
    // default-constructed Record is written straight to the store under key, and the result of
    // that save is ignored.
    if (presenter != nullptr && presenter->Model != nullptr) {
        presenter->Model->Reset();
        return;
    }
    (void)Engine::SaveRecord(key, Record{});
}

void ResetEnergy() {
    // A live model is reset in place and the function ends here, so the stored record is edited
    // directly only when no model is there to do it.
    if (auto* presenter = Engine::FindObjectOfType<EnergyPresenter>(); presenter != nullptr && presenter->Model != nullptr) {
        presenter->Model->Reset();
        return;
    }
    // Not in the lobby: the saved record is reset as the model would, keeping its recharge clock.
    EnergyModel::Data data;
    data.Init();
    // On Held nothing is written and the stored energy stays as it was. Any other outcome goes on
    // to reset and save.
    if (Engine::LoadRecord(EnergyModel::SaveKey, data) == Engine::LoadOutcome::Held) return;
    EnergyModel::ApplyReset(data);
    // Stamped after ApplyReset, so the saved record carries the moment of the reset whatever
    // ApplyReset leaves in this field.
    data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
    (void)Engine::SaveRecord(EnergyModel::SaveKey, data);
}

void ResetExperience() {
    // The static Instance is preferred; the scene is searched only when it is null. The result may
    // still be null, which ResetThrough accepts.
    ExpPresenter* presenter = ExpPresenter::Instance != nullptr ? ExpPresenter::Instance : Engine::FindObjectOfType<ExpPresenter>();
    ResetThrough<ExpModel::Data>(presenter, ExpModel::kKey);
    // PlayerLevel is a static outside the saved record, so resetting the record does not touch it
    // and it is cleared separately.
    GlobalDataController::PlayerLevel = 0;
    if (presenter != nullptr && ExpPresenter::isStart) presenter->AddExp(0);  // the badge shows level 1 again
}
void ResetCoins() {
    auto* presenter = Engine::FindObjectOfType<CoinPresenter>();
    ResetThrough<CoinData>(presenter, CoinData::kKey);
    // Must follow the reset: adding zero refreshes the display from the balance that has just been
    // cleared.
    if (presenter != nullptr) presenter->AddCoin(0);  // the counter shows 0 again
}
void ResetGems() {
    auto* presenter = Engine::FindObjectOfType<GemPresenter>();
    ResetThrough<GemData>(presenter, GemData::kKey);
    if (presenter != nullptr) presenter->AddGem(0);
}

void ResetMaps() {
    if (auto* presenter = Engine::FindObjectOfType<UIMapPresenter>(); presenter != nullptr && presenter->Model != nullptr) {
        presenter->Model->Reset();
    }
}

void ResetCards() {
    if (auto* presenter = Engine::FindObjectOfType<UICardPresenter>(); presenter != nullptr && presenter->Model != nullptr) {
        presenter->Model->Reset();
    }
}

}  // namespace

void GlobalDataController::Data::AchievementRecord::Print() const {
    Engine::Debug::Log("카드 = " + CardSetting::TypeName(static_cast<CardSetting::CardType>(CardType)) +
                       "  플레이타임 = " + Engine::Text::General(PlayTime) + " 죽인 몬스터 = " + std::to_string(MonsterKill));
}

// Takes target by value and returns the changed copy, so the caller's record is untouched until it
// stores the result. Just two fields are recomputed; the others pass through.
// DamageCalculator::Instance must exist before the call, because the assert disappears in builds
// with NDEBUG.
GunSettings GlobalDataController::UpdateGunSettingByCards(GunSettings target) {
    DamageCalculator* calculator = DamageCalculator::Instance;
    assert(calculator != nullptr && "the damage calculator applies the cards");
    // Always from the unchanged record, so repeated calls never compound.
    const GunSettings& base = SelectedBaseGunSetting != nullptr ? *SelectedBaseGunSetting : target;
    // Without a SelectedBaseGunSetting, base refers to target itself, so both inputs are read out
    // before either field is overwritten.
    const float cooldown = base.rapidFireCooldown;
    const int maxAmmo = base._maxAmmo;
    target.rapidFireCooldown = calculator->GetAttackSpeed(cooldown);
    target._maxAmmo = calculator->GetMaxAmmo(maxAmmo);
    return target;
}

GlobalDataController::GenderType GlobalDataController::GetGenderTypeOnSelectedCharacter() {
    if (SelectedCharacterCard == nullptr) return GenderType::None;
    // Character card types start at 300 and follow the order of ModelType. Type 305 gives index 5,
    // Prostitute, and so Female; type 310 gives 10, Sheriff, and so Male; type 314 gives 14, past
    // the last model, and so None.
    const int index = static_cast<int>(SelectedCharacterCard->type) - 300;
    // The range check has to come before the cast, since an index outside 0 to 13 names no
    // ModelType.
    if (index < 0 || index >= ModelTypeCount) return GenderType::None;
    const auto model = static_cast<ModelType>(index);
    if (model == ModelType::Prostitute || model == ModelType::Woman) return GenderType::Female;
    return GenderType::Male;
}

// Works on its own vector of pointers, so shuffling and cutting leave SelectAbleAllCard and its
// order alone. The cards themselves are shared, not copied.
std::vector<CardSetting*> GlobalDataController::GetSixCardExcludingNotMaxStack() {
    std::vector<CardSetting*> cards;
    for (CardSetting* card : SelectAbleAllCard) {
        if (card->stackCount < card->maxStack) cards.push_back(card);
    }
    // Shuffling before the cut makes the six a random pick; cutting first would always offer the
    // front of the list. With 9 candidates 3 are dropped, while 6 or fewer all stay.
    Common::ListExtention::Shuffle(cards);
    // Resizing only from 7 upwards matters: on a shorter list resize(6) would pad it with null
    // pointers.
    if (cards.size() >= 7) cards.resize(6);
    return cards;
}

// The result is empty when no card has been taken. It holds the same pointers as
// SelectAbleAllCard, so it is valid only as long as those cards are.
std::vector<CardSetting*> GlobalDataController::GetAppliedCardsToPlayer() {
    std::vector<CardSetting*> cards;
    for (CardSetting* card : SelectAbleAllCard) {
        if (card->stackCount > 0) cards.push_back(card);
    }
    return cards;
}

void GlobalDataController::HasCardsPrint() {
    PrintCards("=========== Common Cards =========", SelectAbleAllCard);
    PrintCards("=========== Character Cards =========", SelectAbleCharacterCard);
    PrintCards("=========== Weapon Cards =========", SelectAbleWeaponCard);
    PrintCards("=========== Ammo Cards =========", SelectAbleAmmoCard);
    Engine::Debug::Log("=========== Map =========");
    // With no map selected the name is logged as an empty string instead of dereferencing null.
    Engine::Debug::Log("선택된 맵이름 = " + (MapSetting != nullptr ? MapSetting->name : std::string()));
}

// The other models are handled first, through whichever presenters the scene holds, and this
// object's own record comes last through Reset, which also saves it.
void GlobalDataController::AllReset() {
    Engine::Debug::Log("============[모든 데이터 리셋]============");
    ResetEnergy();
    ResetExperience();
    ResetCoins();
    ResetGems();
    ResetMaps();
    ResetCards();
    Reset();
}

}  // namespace VeldmarkStudio::Brannock
