// A chooser's purchase while the game is killed: the store stops taking writes after a given
// number of commits, and what is left must hold the price paid and the item owned together, or
// neither.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "lobby/choosers/chooser_builder.h"
#include "lobby/choosers/ui_select_presenter.h"
#include "lobby_models_fixture.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/button.h"
#include "support/cut_store.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;
using CardKind = CardSetting::CardType;

class ChooserPurchaseCut : public Testing::LobbyModelsTest {};

// The saved field of a record, read straight from the store (0 when missing).
template <class T>
T Saved(Engine::IKeyValueStore& store, const std::string& key, const char* field, T otherwise) {
    const std::optional<std::string> text = store.GetString(key);
    const auto record = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    return record.is_object() ? record.value(field, otherwise) : otherwise;
}

TEST_F(ChooserPurchaseCut, AKillAtAnyWriteKeepsThePriceAndTheItemTogether) {
    const struct {
        const char* what;
        CardKind card;
    } items[] = {{"a gun for coins", CardKind::Shotgun}, {"ammunition for gems", CardKind::PlasmaAmmo}};
    const Choosers choosers = BuildChoosers(canvas->transform(), cards);
    Frames(1);
    for (const auto& item : items) {
        const int index = CardIndex(item.card);
        CardSetting& card = Card(index);
        const bool forGems = card.CardPurchaseType() == CardSetting::PurchaseType::Gem;
        for (int commits = 0; commits <= 2; ++commits) {
            SCOPED_TRACE(std::string(item.what) + ", store cut after " + std::to_string(commits) + " commit(s)");
            card.SetUseAble(false);
            coins->AddCoin(10000 - coins->GetCoin());
            gems->AddGem(10000 - gems->GetGem());
            UISelectPresenter* chooser = index >= G::AmmoCardStartIndex ? static_cast<UISelectPresenter*>(choosers.ammo)
                                                                        : static_cast<UISelectPresenter*>(choosers.gun);
            chooser->Change(-100);  // back to the first of its kind
            chooser->Change(index - chooser->Kind().start);
            ASSERT_EQ(chooser->Current(), &card);
            Engine::GameObject* buy = Engine::GameObject::Find(index >= G::AmmoCardStartIndex ? kAmmoBuyButton : kGunBuyButton);
            ASSERT_NE(buy, nullptr);
            ::Brannock::Testing::CutStore cut(env.store, commits);
            {
                const Engine::ScopedPlayerPrefsStore killedAt(cut);
                buy->GetComponent<Engine::UI::Button>()->onClick.Invoke();
            }
            const int left = forGems ? Saved(env.store, "Gem", "Gem", 0) : Saved(env.store, "Coin", "Coin", 0);
            const bool owned = Saved(env.store, "Card_" + card.Name(), "UseAble", false);
            EXPECT_EQ(left < 10000, owned) << "balance " << left;
            if (commits > 0) {
                EXPECT_TRUE(owned) << "a whole commit keeps the purchase";
            }
        }
    }
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
