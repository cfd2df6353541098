/*
 * Stores one input text as a card record, as the boost timer and as the global record, then puts
 * each through the calls the lobby makes on it. Each check works on its own memory store and fake
 * clock, set up before anything loads. The card and global checks also build a world with a live
 * global controller, because research results depend on it. Clock changes are undone after each
 * step, and the random generator is seeded, so an input gives the same run each time. The first
 * violation stays in the shared report.
 */
#include "checks/lobby_record_check.h"

#include "checks/check_support.h"

#include <cmath>
#include <string>

#include "cards/card_setting.h"
#include "lobby/ui_boost.h"
#include "platform/clock/device_clock.h"
#include "platform/random/random.h"
#include "platform/runtime/engine.h"
#include "platform/store/record_json.h"
#include "platform/store/store.h"
#include "progression/timeset.h"
#include "state/global_data_controller.h"

namespace Brannock::Fuzz {

namespace {

namespace B = VeldmarkStudio::Brannock;
using Call = B::CardSetting::CallToUpgrade;

// A minus sign anywhere counts, so a negative part in the middle of the text is found as well.
bool ShowsNegative(const std::string& shown) { return shown.find('-') != std::string::npos; }

// The boost's countdown: minutes and seconds, or the formatter's own text for a span it cannot
// show that way (whole days).
bool IsCountdown(const std::string& shown) {
    // Only this exact text passes as the formatter's own answer; a different error text would be
    // reported.
    if (shown == "E --:--:--") return true;
    const auto digit = [&](std::size_t i) { return shown[i] >= '0' && shown[i] <= '9'; };
    // The length is tested first, which keeps the digit lookups inside the string. "99:59" passes,
    // "12:60" fails on its fourth character, and "-1:05" fails on its first.
    return shown.size() == 5 && digit(0) && digit(1) && shown[2] == ':' && digit(3) && digit(4) && shown[3] <= '5';
}

// The global record under the text (or, for the other records, a fresh one), made as the game
// makes it: a component that loads when it wakes and becomes the Instance the gamble and the
// research slots ask.
class Global {
public:
    Global() : controller_(Engine::GameObject::Create("Global")->AddComponent<B::GlobalDataController>()) {}
    B::GlobalDataController& operator*() { return *controller_; }
    B::GlobalDataController* operator->() { return controller_; }

private:
    // Must stay declared above the controller: members are built in the order of declaration, and
    // the world has to exist when the constructor creates the object.
    Engine::World world_;
    B::GlobalDataController* controller_;
};

// Follows a card from loading, through the texts shown of it, to its research result. The global
// controller is made while the store is still empty, so it starts from a fresh record and only the
// card depends on the input.
void CheckCard(std::string_view text, LobbyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "Card: " + what + " (input " + Quote(text) + ")";
    };
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    Engine::FakeDeviceClock clock;
    const Engine::ScopedDeviceClock useClock(clock);
    Global global;
    B::CardSetting card;
    card.type = B::CardSetting::CardType::AttackSpeed;
    card.name = "AttackSpeed";
    (void)Engine::PlayerPrefs::SetString(card.SaveKey(), text);
    const bool accepted = Accepted<B::CardSetting::CardData>(text);
    card.Load();
    if (!accepted && !TextKept(card.SaveKey(), text)) fail("the unreadable text was lost");
    if (accepted) ++report.loaded;
    const auto inRange = [&] { return card.Level() >= 0 && card.Level() <= card.MaxLevel(); };
    // Ends the check here, because the displays and results below are meant to start from a level
    // within the range.
    if (!inRange()) return fail("loaded at level " + std::to_string(card.Level()));
    // What the collection and the research popup show of it.
    (void)B::CardSetting::RequireCoinToString(card);
    (void)B::CardSetting::RequireGemToString(card);
    (void)B::CardSetting::PredictUpgradeComplateLevelToString(card);
    (void)B::CardSetting::PredictGambleSuccessLevelToString(card);
    // Each time is measured from the same moment, since the clock is set back at the end of the
    // step. The last one is 40 days on, not 40 days and an hour.
    for (const double later : {0.0, 3600.0, 40.0 * 86400.0}) {
        clock.AdvanceSeconds(later);
        const std::string shown = B::CardSetting::UpgradeRemainTimeToString(card);
        if (ShowsNegative(shown)) fail("research time shown as " + Quote(shown));
        if (card.IsUpgrading() && card.UpgradeTimeset().totalSeconds > 0) (void)card.UpgradeTimeset().GetRemainValue();
        clock.AdvanceSeconds(-later);
    }
    // Its result, as the message queue applies it, for whoever paid (and for what the save says).
    const B::CardSetting::CardData saved = card.cardData;
    // The list is built once, before the loop changes the payer, so its first entry is the payer
    // from the save. If that is Coin, Coin runs twice from the same state.
    for (const Call payer : {card.WhoCallToUpgrade(), Call::Coin, Call::Gem, Call::Gamble}) {
        card.cardData = saved;
        card.Synchronization();
        // Set after Synchronization, so nothing that call does can replace the payer under test.
        card.whoCallToUpgrade = payer;
        // Seeded from the input's length alone, so a replay draws the same numbers, and each payer
        // starts from the same seed.
        Engine::Random::InitState(static_cast<int>(text.size()));
        (void)B::CardSetting::GetUpgradeResult(card);
        if (!inRange()) fail("level " + std::to_string(card.Level()) + " after a result paid by " + std::to_string(static_cast<int>(payer)));
    }
}

// Loads the timer once and then asks a copy of it for progress and countdown under four clock
// settings.
void CheckBoost(std::string_view text, LobbyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "Boost: " + what + " (input " + Quote(text) + ")";
    };
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    Engine::FakeDeviceClock clock;
    const Engine::ScopedDeviceClock useClock(clock);
    (void)Engine::PlayerPrefs::SetString(B::UIBoostModel::SaveKey, text);
    const bool accepted = Accepted<B::Timeset>(text);
    B::UIBoostModel model;
    model.Load();
    if (!accepted && !TextKept(B::UIBoostModel::SaveKey, text)) fail("the unreadable text was lost");
    if (accepted) ++report.loaded;
    // Holds for refused text too: the model must then fall back on a timer with some length.
    // Without one there is no countdown to test, so the check ends.
    if (model.Timeset.totalSeconds <= 0) return fail("a recharge of " + std::to_string(model.Timeset.totalSeconds) + " s");
    struct Jump {
        double seconds;
        double offsetHours;
    };
    // In turn: the clock as it stands, nine hours east, set back 10800 seconds, and 345600 seconds
    // on while five hours west.
    for (const Jump jump : {Jump{0, 0}, Jump{0, 9}, Jump{-3 * 3600.0, 0}, Jump{4 * 86400.0, -5}}) {
        clock.AdvanceSeconds(jump.seconds);
        clock.SetUtcOffset(Engine::TimeSpan::FromSeconds(jump.offsetHours * 3600.0));
        // A copy, so whatever the calls do to the timer is not carried into the next setting.
        B::Timeset timer = model.Timeset;
        const float progress = timer.GetRemainValue();
        // Needs its own test, because a comparison with NaN is false and the countdown test below
        // would just be skipped.
        if (std::isnan(progress)) fail("progress is not a number");
        if (progress <= 1.0f) {
            const std::string shown = timer.GetRemainTimeToStringOnlyMinuteAndSeconds();
            if (!IsCountdown(shown)) fail("countdown shown as " + Quote(shown));
        }
        // Puts back both the offset and the time, so the settings do not add up.
        clock.SetUtcOffset(Engine::TimeSpan());
        clock.AdvanceSeconds(-jump.seconds);
    }
}

// Here the text is stored before the controller is made, the other way round from the card check:
// the controller loads as it wakes, so later text would not be read.
void CheckGlobal(std::string_view text, LobbyRecordReport& report) {
    auto fail = [&](const std::string& what) {
        if (report.violation.empty()) report.violation = "GlobalData: " + what + " (input " + Quote(text) + ")";
    };
    Engine::MemoryKeyValueStore store;
    const Engine::ScopedPlayerPrefsStore useStore(store);
    Engine::FakeDeviceClock clock;
    const Engine::ScopedDeviceClock useClock(clock);
    (void)Engine::PlayerPrefs::SetString(B::GlobalDataController::SaveKey, text);
    const bool accepted = Accepted<B::GlobalDataController::Data>(text);
    Global global;
    if (!accepted && !TextKept(B::GlobalDataController::SaveKey, text)) fail("the unreadable text was lost");
    if (accepted) ++report.loaded;
    const auto rateInRange = [&] {
        const int rate = global->GambleCurrentSuccessRate();
        return rate >= 0 && rate <= B::GlobalDataController::GambleMaxRate;
    };
    if (!rateInRange()) fail("gamble rate " + std::to_string(global->GambleCurrentSuccessRate()) + " %");
    const int slots = global->UseUpgradeAbleSlotCount();
    if (slots < 1 || slots > B::GlobalDataController::MaxUpgradeSlotCount) fail(std::to_string(slots) + " research slots");
    // A run of gambles from the saved combo: every draw keeps the combo and the rate sound.
    B::CardSetting card;
    card.type = B::CardSetting::CardType::MaxHP;
    card.name = "MaxHP";
    Engine::Random::InitState(7);
    // The combo carries over from one draw to the next, while the level and the payer are set
    // again each time, as a result may change them. The fixed seed gives each input the same
    // random sequence.
    for (int draw = 0; draw < 4; ++draw) {
        card.level = 10;
        card.whoCallToUpgrade = Call::Gamble;
        (void)B::CardSetting::GetUpgradeResult(card);
        if (global->GambleComboCount() < 0) fail("combo " + std::to_string(global->GambleComboCount()) + " after a draw");
        if (!rateInRange()) fail("gamble rate " + std::to_string(global->GambleCurrentSuccessRate()) + " % after a draw");
    }
}

}  // namespace

// The loaded count runs from 0 to 3, one for each record whose text was accepted.
LobbyRecordReport CheckLobbyRecordText(std::string_view text) {
    LobbyRecordReport report;
    CheckCard(text, report);
    CheckBoost(text, report);
    CheckGlobal(text, report);
    return report;
}

}  // namespace Brannock::Fuzz
