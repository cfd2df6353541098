// The device clock of a fixed-frame run: it follows the frames exactly, from the latest moment
// the saves were written at when that lies ahead of the wall clock; and the numbers the bot reads
// off the screen.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "autoplay/run_clock.h"
#include "autoplay/screen_reader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "support/world_fixture.h"

namespace {

using namespace Brannock::App::Autoplay;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// The saved (local) binary form of a UTC instant.
std::string Binary(const DateTime& utc) { return std::to_string(DateTime(utc.Ticks(), DateTimeKind::Utc).ToBinary()); }

TEST(RunClockTest, FramesAddUpExactlyAndTheClockGoesBackWhenTheRunEnds) {
    const DateTime before = Engine::DeviceClock::Current().UtcNow();
    const DateTime start(2027, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    {
        RunClock clock(start, TimeSpan(2, 0, 0), 60);
        EXPECT_EQ(Engine::DeviceClock::Current().UtcNow(), start);
        EXPECT_EQ(Engine::DeviceClock::Current().UtcOffsetNow(), TimeSpan(2, 0, 0));
        for (int i = 0; i < 60 * 3600; ++i) clock.NextFrame();
        // An hour of frames is an hour to the tick: no drift from adding up thirds of a tick.
        EXPECT_EQ(Engine::DeviceClock::Current().UtcNow() - start, TimeSpan(1, 0, 0));
        clock.NextFrame();
        EXPECT_EQ((Engine::DeviceClock::Current().UtcNow() - start).Ticks(), TimeSpan(1, 0, 0).Ticks() + 166'666);
    }
    EXPECT_LT(Engine::DeviceClock::Current().UtcNow() - before, TimeSpan(0, 1, 0)) << "the system clock again";
}

TEST(RunClockTest, StartsAtTheLatestSavedMomentWhenItIsAheadOfNow) {
    const DateTime now(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    const DateTime later = now.AddSeconds(3600);
    const DateTime latest = now.AddSeconds(7200);
    const DateTime earlier = now.AddSeconds(-3600);
    struct Case {
        const char* what;
        std::map<std::string, std::string> saves;
        DateTime start;
    };
    const Case cases[] = {
        {"no saves", {}, now},
        {"saved before now", {{"Energy", "{\"CurrentEnergy\":3,\"dateTimeByBinary\":" + Binary(earlier) + "}"}}, now},
        {"the energy saved ahead", {{"Energy", "{\"dateTimeByBinary\":" + Binary(later) + "}"}}, later},
        {"the boost and a research, the latest counts",
         {{"Boost", "{\"endDateTime\":0,\"startDateTime\":" + Binary(later) + "}"},
          {"Card_MaxHP", "{\"Level\":1,\"UpgardeTimeset\":{\"startDateTime\":" + Binary(latest) + "}}"}},
         latest},
        // A research's end lies ahead by design; only when things were written counts.
        {"a research ending ahead", {{"Card_MaxHP", "{\"UpgardeTimeset\":{\"endDateTime\":" + Binary(latest) + ",\"startDateTime\":0}}"}}, now},
        {"records that do not read", {{"Energy", "not json"}, {"Boost", "[1]"}, {"Card_X", "{\"UpgardeTimeset\":7}"}}, now},
        {"other records are not looked at", {{"Coin", "{\"dateTimeByBinary\":" + Binary(latest) + "}"}}, now},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunClockStart(c.saves, now), c.start) << c.what;
    }
}

class ShownNumberTest : public Brannock::Testing::WorldTest {};

TEST_F(ShownNumberTest, ReadsTheFirstNumberAsAPersonWould) {
    world.MakeCurrent();
    Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Canvas");
    Engine::GameObject* panel = Engine::UI::CreateUiObject("Panel", canvas->transform(), Engine::UI::RectSpec::Fill());
    const struct {
        const char* text;
        std::optional<long long> number;
    } cases[] = {
        {"1,350 COINS", 1350}, {"2 / 3", 2}, {"0", 0}, {"x 10", 10}, {"12.345.678", 12345678}, {"READY", std::nullopt}, {"", std::nullopt},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "Label " + std::to_string(i++);
        (void)Engine::UI::CreateText(panel->transform(), name.c_str(), Engine::UI::RectSpec::Fill(), c.text, 20, Engine::Color::white());
        EXPECT_EQ(ShownNumber("Panel/" + name), c.number) << c.text;
    }
    EXPECT_EQ(ShownNumber("Panel/No Such Label"), std::nullopt);
    panel->SetActive(false);
    EXPECT_EQ(ShownNumber("Panel/Label 0"), std::nullopt) << "a hidden label shows nothing";
}

}  // namespace
