// The energy shop's purchases for gems while the game is killed: the store stops taking writes
// after a given number of commits, and what is left must hold the gems paid and what they bought
// together, or neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "economy/energy_model.h"
#include "economy/ui_shop_energy_popup.h"
#include "economy/wallet_hooks.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui_fixture.h"
#include "state/global_data_controller.h"
#include "support/cut_store.h"
#include "support/store_fixture.h"

namespace {

using namespace VeldmarkStudio::Brannock;

// Gems kept in their saved record, as the lobby's wallet keeps them: a payment is a save.
class SavedGems final : public IWallet, public IShopNotices {
public:
    SavedGems() {
        WalletHooks::Wallet = this;
        WalletHooks::Notices = this;
    }
    ~SavedGems() override {
        WalletHooks::Wallet = nullptr;
        WalletHooks::Notices = nullptr;
    }
    SavedGems(const SavedGems&) = delete;
    SavedGems& operator=(const SavedGems&) = delete;

    // Parses the record afresh on every call, so no balance in memory can hide a lost write. A
    // missing record, or text that does not parse (exceptions are switched off), counts as 0 gems.
    static int Saved() {
        const auto record = nlohmann::json::parse(Engine::PlayerPrefs::GetString("Gem", "{}"), nullptr, false);
        return record.is_object() ? record.value("Gem", 0) : 0;
    }
    // Goes through PlayerPrefs and not a fixed store, so that a payment made inside the cut scope
    // is subject to the cut like any other write.
    static void Save(int gems) { (void)Engine::PlayerPrefs::SetString("Gem", nlohmann::json{{"Gem", gems}}.dump()); }

    [[nodiscard]] int GetCoin() const override { return 0; }
    void AddCoin(int /*value*/) override {}
    [[nodiscard]] int GetGem() const override { return Saved(); }
    void AddGem(int value) override { Save(std::max(0, Saved() + value)); }
    void AddExp(int /*value*/) override {}
    [[nodiscard]] int GetRemainExp() const override { return 0; }
    void NotEnoughCoin() override {}
    void NotEnoughGem() override {}
    void EnergyIsFull() override {}
    void SlotIsFull() override {}
};

class EnergyPurchaseCut : public Brannock::Testing::UiTest {
protected:
    Brannock::Testing::StoreAndClock env;
    SavedGems wallet;
};

// Each round sets up a fresh record, buys with a limited number of commits and then judges only by
// what the store holds.
TEST_F(EnergyPurchaseCut, AKillAtAnyWriteKeepsTheGemsPaidAndWhatTheyBoughtTogether) {
    constexpr int kGems = 5000;
    const struct {
        const char* what;
        void (UIShopChargesAllEnergyPopupPresenter::*buy)();
    } purchases[] = {{"the store upgrade", &UIShopChargesAllEnergyPopupPresenter::Buy},
                     {"the refill", &UIShopChargesAllEnergyPopupPresenter::Recharge}};
    for (const auto& p : purchases) {
        // With 0 commits nothing may be kept. With 1 the purchase must already be whole, which
        // requires payment and goods to share that commit. With 2 the spare commit must change
        // nothing.
        for (int commits = 0; commits <= 2; ++commits) {
            SCOPED_TRACE(std::string(p.what) + ", store cut after " + std::to_string(commits) + " commit(s)");
            env.store.DeleteAll();
            SavedGems::Save(kGems);
            EnergyModel::Data data;
            // Low enough that a refill to 50 is visible in the saved record.
            data.CurrentEnergy = 10;
            // Stamped now so that loading credits no time away; an old stamp would fill the energy
            // to 50, which the check below would take for a bought refill.
            data.dateTimeByBinary = Engine::DateTime::Now().ToBinary();
            ASSERT_TRUE(Engine::SaveRecord(EnergyModel::SaveKey, data));
            auto* model = Make("Energy")->AddComponent<EnergyModel>();
            model->Load();
            Engine::GameObject* popup = BuildEnergyShopPopup(canvas->transform(), "refill");
            auto* presenter = popup->GetComponent<UIShopChargesAllEnergyPopupPresenter>();
            // The popup finds its model by itself; a leftover from the round before would make the
            // purchase act on the wrong one.
            ASSERT_EQ(presenter->Model, model);

            // Wrapped around the store only after the setup, so the setup's own saves do not use
            // up the allowed commits.
            Brannock::Testing::CutStore cut(env.store, commits);
            {
                // The scope closes before the results are read, so both the gems and the energy
                // below come from the store that survived the kill.
                const Engine::ScopedPlayerPrefsStore killedAt(cut);
                (presenter->*p.buy)();
            }
            EnergyModel::Data saved;
            ASSERT_TRUE(Engine::Json::FromText(*env.store.GetString(EnergyModel::SaveKey), saved).ok);
            const bool paid = SavedGems::Saved() < kGems;
            // The upgrade shows as a purchase count going from 0 to 1, the refill as energy going
            // from 10 to 50; either one counts as bought.
            const bool bought = saved.CurrentPurchasedCount == 1 || saved.CurrentEnergy == 50;
            EXPECT_EQ(paid, bought) << "gems " << SavedGems::Saved() << ", upgrades " << saved.CurrentPurchasedCount << ", energy "
                                    << saved.CurrentEnergy;
            // The equality above would also hold if nothing were ever sold, so this demands that a
            // purchase happens once a commit is allowed.
            if (commits > 0) {
                EXPECT_TRUE(bought) << "a whole commit keeps the purchase";
            }
            Engine::Object::Destroy(popup);
            Engine::Object::Destroy(model->gameObject());
            // One frame lets the destroyed objects go before the next round builds its own.
            Frames(1);
        }
    }
}

}  // namespace
