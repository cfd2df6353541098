/*
 * Runs the coin and gem presenters in a test world over an in-memory store and compares both the
 * balance they report and the exact text they save. A test first puts a record or a stage gain in
 * place, then makes the presenter, whose first frame loads the record and pays any leftover gain.
 * That order matters: what is set later is not seen by the load. The last tests call the balance
 * rules directly, without a world.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/currency/coin_presenter.h"
#include "economy/currency/currency_rules.h"
#include "economy/currency/gem_presenter.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "state/global_data_controller.h"
#include "state/stage_parts.h"
#include "support/store_fixture.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock {
namespace {

using G = GlobalDataController;

class CurrencyTest : public ::Brannock::Testing::WorldTest {
protected:
    ::Brannock::Testing::StoreAndClock env;
    // The stage figures are static and outlive the world, so a 40 left by one test would be paid
    // into the wallet of the next.
    void TearDown() override {
        G::StageGainedCoin = 0;
        G::StageGainedGem = 0;
    }
    template <class Presenter>
    Presenter* MakePresenter() {
        Engine::GameObject* o = Make("Wallet");
        auto* p = o->AddComponent<Presenter>();
        Frames(1);  // Start loads the record
        return p;
    }
    // A missing key gives a marker no record can equal, so the comparison fails with readable
    // text.
    [[nodiscard]] std::string Stored(const char* key) const { return env.store.GetString(key).value_or("<none>"); }
};

TEST_F(CurrencyTest, AFirstLaunchWritesBothRecordsWithTheirDefaults) {
    (void)MakePresenter<CoinPresenter>();
    (void)MakePresenter<GemPresenter>();
    EXPECT_EQ(Stored("Coin"), R"({"Coin":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
    EXPECT_EQ(Stored("Gem"), R"({"Gem":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
}

TEST_F(CurrencyTest, SpendingIsRefusedWhenTheBalanceDoesNotCoverIt) {
    env.store.SetString("Coin", R"({"Coin":5,"PurchasedItem":[0,0,0,0,0,0,0]})");
    auto* coins = MakePresenter<CoinPresenter>();
    int fails = 0;
    // A balance never goes below 0, so a -1 that is still there after the refused spend shows that
    // UpdateEvent did not fire.
    int lastUpdate = -1;
    coins->SubtractCoinFailEvent.AddListener([&] { ++fails; });
    coins->UpdateEvent.AddListener([&](int v) { lastUpdate = v; });

    EXPECT_FALSE(coins->SubtractCoin(6));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(coins->GetCoin(), 5);
    EXPECT_EQ(lastUpdate, -1);
    // The limit is inclusive: a balance of 5 covers a price of 5 and ends at 0, while the 6 above
    // was refused.
    EXPECT_TRUE(coins->IsSubtractCoin(5));
    EXPECT_TRUE(coins->SubtractCoin(5));
    EXPECT_EQ(coins->GetCoin(), 0);
    EXPECT_EQ(lastUpdate, 0);
    EXPECT_EQ(Stored("Coin"), R"({"Coin":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
}

TEST_F(CurrencyTest, AddingANegativeAmountClampsAtZeroWithTheFamilysLogLine) {
    env.store.SetString("Gem", R"({"Gem":20,"PurchasedItem":[0,0,0,0,0,0,0]})");
    auto* gems = MakePresenter<GemPresenter>();
    Engine::LogCapture log;
    // 20 - 50 would be -30; the balance stops at 0, and it is the clamped value that reaches the
    // store.
    gems->AddGem(-50);
    EXPECT_EQ(gems->GetGem(), 0);
    EXPECT_TRUE(log.Contains("Gem 0 보다 작은 값 발생"));
    EXPECT_EQ(Stored("Gem"), R"({"Gem":0,"PurchasedItem":[0,0,0,0,0,0,0]})");
}

TEST_F(CurrencyTest, ALeftoverStageGainIsCreditedOnceAtStart) {
    env.store.SetString("Coin", R"({"Coin":100,"PurchasedItem":[0,0,0,0,0,0,0]})");
    // Set before the presenter exists, because the gain is paid in its first frame: 100 + 40 =
    // 140, with the figure put back to 0 so that it cannot be paid again.
    G::StageGainedCoin = 40;
    auto* coins = MakePresenter<CoinPresenter>();
    EXPECT_EQ(coins->GetCoin(), 140);
    EXPECT_EQ(G::StageGainedCoin, 0);
    // More frames would show a second payment as 180.
    Frames(3);
    EXPECT_EQ(coins->GetCoin(), 140);
}

// The stage's bag mirrors its running totals into the same figures: a presenter that starts
// during a stage must not pay them, or the result would pay them a second time.
class StillCollecting final : public IStageRewardBag {
public:
    [[nodiscard]] int GainedCoin() const override { return 40; }
    [[nodiscard]] int GainedXP() const override { return 0; }
    [[nodiscard]] int GainedGem() const override { return 0; }
    void GainReward(int /*times*/) override {}
    [[nodiscard]] bool IsPopupOpen() const override { return false; }
    void ClosePopup() override {}
};

TEST_F(CurrencyTest, TheRunningTotalOfAStageIsNotALeftover) {
    StillCollecting bag;
    // The bag must be registered before the presenter's first frame, since its presence is what
    // tells a running total from a leftover.
    StageParts::RewardBag = &bag;
    G::StageGainedCoin = 40;
    auto* coins = MakePresenter<CoinPresenter>();
    // Cleared before the local bag goes out of scope, or later code would follow a dangling
    // pointer.
    StageParts::RewardBag = nullptr;
    EXPECT_EQ(coins->GetCoin(), 0);
    EXPECT_EQ(G::StageGainedCoin, 40);
}

TEST_F(CurrencyTest, BalancesSurviveARestart) {
    {
        auto* coins = MakePresenter<CoinPresenter>();
        coins->AddCoin(1234);
    }
    // A new world shares no objects with the first, so 1234 can only come from the saved record.
    Engine::World second;
    auto* again = second.CreateGameObject("Wallet")->AddComponent<CoinPresenter>();
    second.StepFrames(1, kFrame);
    EXPECT_EQ(again->GetCoin(), 1234);
}

TEST_F(CurrencyTest, AnUnreadableRecordIsKeptAsideAndTheDefaultUsed) {
    // The text is valid JSON but holds a word where the coin number belongs, so reading the field
    // fails rather than the parse.
    env.store.SetString("Coin", R"({"Coin":"lots"})");
    Engine::LogCapture log;
    auto* coins = MakePresenter<CoinPresenter>();
    EXPECT_EQ(coins->GetCoin(), 0);
    EXPECT_TRUE(log.ContainsFragment("Coin"));
    EXPECT_EQ(env.store.GetString("Coin.unreadable").value_or(""), R"({"Coin":"lots"})");
}

TEST_F(CurrencyTest, TheViewShowsEveryChangeGroupedByThousands) {
    Engine::GameObject* o = Make("Coins");
    auto* view = o->AddComponent<CoinView>();
    auto* text = Engine::UI::CreateText(o->transform(), "Amount", Engine::UI::RectSpec::Fill(), "", 20, Engine::Color::white());
    view->Text = text;
    auto* coins = o->AddComponent<CoinPresenter>();
    coins->View = view;
    Frames(1);
    // The text was created empty, so the 0 shows that the presenter fills its view at the start
    // and not just on a change.
    EXPECT_EQ(text->text(), "0");
    coins->AddCoin(12345);
    EXPECT_EQ(text->text(), "12,345");
    Frames(3);  // mid-pulse the amount is larger than at rest
    EXPECT_GT(text->transform()->localScale().x, 1.0f);
    // Added while the first pulse is still running, so the second pulse begins from an enlarged
    // text and must not take that size as its resting size.
    coins->AddCoin(1);
    EXPECT_EQ(text->text(), "12,346");
    Frames(30);  // a pulse ends at rest, also when a new one cut the last short
    EXPECT_FLOAT_EQ(text->transform()->localScale().x, 1.0f);
}

TEST(CurrencyRules, BalanceText) {
    const struct {
        int value;
        // 999 and 1000 lie on either side of the first comma; the last row is the largest int,
        // with three commas.
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {12, "12"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {2147483647, "2,147,483,647"}};
    for (const auto& c : cases) EXPECT_EQ(Currency::FormatBalance(c.value), c.text) << c.value;
}

TEST(CurrencyRules, SumsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
    std::int32_t balance = 2147483600;
    // The true sum, 2147484600, is 953 above the largest 32-bit value; wrapping would turn it into
    // a large debt.
    Currency::Add(balance, 1000, "clamped");
    EXPECT_EQ(balance, 2147483647);
    EXPECT_FALSE(Currency::Covers(0, 1));
    EXPECT_TRUE(Currency::Covers(3, 3));
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock
