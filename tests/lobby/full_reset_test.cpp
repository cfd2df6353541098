// The settings' reset of all data, pressed as a player would (reset, then the confirmation), must
// leave the store as a first launch of the lobby wrote it: every record, key for key.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lobby/choosers/chooser_builder.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby/settings/setting_popup_builder.h"
#include "lobby/settings/ui_setting_popup.h"
#include "lobby/ui_boost.h"
#include "lobby_models_fixture.h"
#include "platform/runtime/transform.h"
#include "platform/store/record_json.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

class FullResetTest : public Testing::LobbyModelsTest {
protected:
    // The fixed records plus one for each card and map in the loaded pack, so content added to the
    // pack is covered without a change here. A record under another key is not compared by text;
    // the test catches it through the store's count.
    [[nodiscard]] std::vector<std::string> Keys() const {
        std::vector<std::string> keys = {std::string(G::SaveKey), std::string(EnergyModel::SaveKey), "Coin", "Gem", "Exp", "Boost"};
        for (const auto& card : pack.cards) keys.push_back(card->SaveKey());
        for (const auto& map : pack.maps) keys.push_back("Map_" + map->name);
        return keys;
    }
    [[nodiscard]] std::map<std::string, std::optional<std::string>> Snapshot() const {
        std::map<std::string, std::optional<std::string>> out;
        // A missing record stays in the map as an empty optional, so a comparison can tell a
        // record that is gone from one whose text changed.
        for (const std::string& key : Keys()) out[key] = env.store.GetString(key);
        return out;
    }
    void Press(Engine::GameObject* root, const char* path) {
        Engine::Transform* t = root->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    }
};

TEST_F(FullResetTest, EveryRecordIsAsOnAFirstLaunch) {
    // Building the choosers adds to this static list, so it is emptied here and again at the end
    // to keep tests apart.
    ExpPresenter::LobbyLevelListeners.clear();
    auto* boost = Make("Boost")->AddComponent<UIBoostModel>();  // the lobby's boost timer
    Choosers choosers = BuildChoosers(canvas->transform(), cards);
    AddSettingPresenter(Make("Settings"));
    // Everything that writes a record of its own must exist and have run before the snapshot; a
    // record first written later would look like something the reset left behind.
    Frames(2);
    const auto firstLaunch = Snapshot();
    const std::size_t firstCount = env.store.Count();
    for (const auto& [key, text] : firstLaunch) {
        EXPECT_TRUE(text.has_value()) << key << " is written on a first launch";
    }

    // A while of play: money, levels, purchases, progress, settings, records of play.
    coins->AddCoin(20000);
    gems->AddGem(900);
    ExpPresenter::Instance->AddExp(5000);
    auto* energy = Engine::FindObjectOfType<EnergyModel>();
    energy->GetData().CurrentPurchasedCount = 2;
    energy->UpdateEnergy(-17);
    choosers.gun->Change(1);
    choosers.gun->ClickGunPurchaseButton();
    choosers.character->Change(13);
    choosers.character->ClickCharacterPurchaseButton();
    choosers.ammo->Change(2);
    pack.cards[0]->SetLevel(6);
    pack.maps[0]->SetReachedRound(12);
    game->SetGambleComboCount(4);
    game->SetUseUpgradeAbleSlotCount(3);
    game->SetMusicValue(0.2f);
    game->SetVibrationValue(false);
    game->AchievementRecordListForWeapon()[1].MonsterKill = 77;
    boost->CreateTimeset(60);  // a boost bought, its recharge under way
    G::BoostStart = true;
    // The kill count above was changed in place in the list, so this Save is what carries it to
    // the store.
    game->Save();
    // Guards the test itself: if play had changed nothing, the comparison after the reset would
    // pass without proving anything.
    ASSERT_NE(Snapshot(), firstLaunch) << "the play changed the store";

    // The template has to be registered before Instantiate can find it by name.
    RegisterSettingPopupTemplate(world);
    Engine::GameObject* popup = Engine::Instantiate(kSettingPopupTemplate, canvas->transform());
    Frames(30);
    // The first press opens the confirmation; the Yes button is then reached by a path through it.
    // Both paths are relative to the popup.
    Press(popup, kSettingResetButton);
    Press(popup, (std::string(kSettingResetConfirm) + "/" + kSettingResetYesButton).c_str());
    Frames(1);

    const auto afterReset = Snapshot();
    EXPECT_EQ(env.store.Count(), firstCount) << "no record added or left behind";
    for (const auto& [key, text] : firstLaunch) {
        const std::optional<std::string>& now = afterReset.at(key);
        // Energy's text differs from the first launch in one field by design, so comparing it
        // whole would fail.
        if (key == EnergyModel::SaveKey) continue;  // below
        EXPECT_EQ(now, text) << key;
    }
    // Energy's reset gives the capacity upgrades their own price table; everything else is as new.
    EnergyModel::Data fresh;
    EnergyModel::Data reset;
    ASSERT_TRUE(static_cast<bool>(Engine::Json::FromText(*firstLaunch.at(std::string(EnergyModel::SaveKey)), fresh)));
    ASSERT_TRUE(static_cast<bool>(Engine::Json::FromText(*afterReset.at(std::string(EnergyModel::SaveKey)), reset)));
    EXPECT_EQ(reset.MaxEnergyPrice, std::vector<std::int32_t>(std::begin(EnergyModel::kResetMaxEnergyPrice),
                                                               std::end(EnergyModel::kResetMaxEnergyPrice)));
    // The price table has just been checked against its own expected values. Copying the first
    // launch's table over it lets the text comparison below cover all the other fields at once.
    reset.MaxEnergyPrice = fresh.MaxEnergyPrice;
    EXPECT_EQ(Engine::Json::ToText(reset), Engine::Json::ToText(fresh));

    // What the lobby shows follows the reset too.
    EXPECT_EQ(coins->GetCoin(), 0);
    EXPECT_FALSE(G::BoostStart) << "no boost bought on a first launch";
    EXPECT_EQ(G::SelectedWeaponCard, pack.cards[static_cast<std::size_t>(G::GunCardStartIndex)].get()) << "the choosers show the first cards";
    EXPECT_EQ(G::SelectedCharacterCard, pack.cards[static_cast<std::size_t>(G::CharacterCardStartIndex)].get());
    EXPECT_EQ(choosers.ammo->Position(), 0);
    EXPECT_EQ(gems->GetGem(), 0);
    // The volume was 0.2 when the popup opened, so a slider at 1 shows that the open popup was
    // refreshed by the reset.
    EXPECT_FLOAT_EQ(popup->transform()->Find(kSettingMusicSlider)->gameObject()->GetComponent<Engine::UI::Slider>()->value(), 1.0f);
    ExpPresenter::LobbyLevelListeners.clear();
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
