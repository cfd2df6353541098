#include "platform/store/record_json.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/log/log.h"

namespace Engine {
namespace {

enum class Kind { Pistol = 0, Shotgun = 1, Sniper = 103 };

struct Stat {
    Kind CardType = Kind::Pistol;
    double PlayTime = 0;
    int MonsterKill = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("CardType", self.CardType);
        v("PlayTime", self.PlayTime);
        v("MonsterKill", self.MonsterKill);
    }
};

struct Timer {
    std::int64_t end = 0;
    bool running = false;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("end", self.end);
        v("running", self.running);
    }
};

// Every supported field type, in a deliberately unsorted key order.
struct Sample {
    int Zeta = 3;
    bool Flag = true;
    float Volume = 0.5f;
    float Whole = 1.0f;
    float Odd = 1.43f;
    double Precise = 0.1;
    std::int64_t Big = -8584343380854775808;
    std::string Name = "권총";
    Kind Gun = Kind::Shotgun;
    std::vector<int> Rounds{1, 2};
    std::vector<Stat> Stats{Stat{Kind::Sniper, 1.5, 7}};
    Timer Clock;
    std::vector<std::vector<bool>> Grid{{true, false}, {}};
    std::int8_t Small = -1;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Zeta", self.Zeta);
        v("Flag", self.Flag);
        v("Volume", self.Volume);
        v("Whole", self.Whole);
        v("Odd", self.Odd);
        v("Precise", self.Precise);
        v("Big", self.Big);
        v("Name", self.Name);
        v("Gun", self.Gun);
        v("Rounds", self.Rounds);
        v("Stats", self.Stats);
        v("Clock", self.Clock);
        v("Grid", self.Grid);
        v("Small", self.Small);
    }
};

constexpr const char* kSampleText =
    R"({"Zeta":3,"Flag":true,"Volume":0.5,"Whole":1.0,"Odd":1.43,"Precise":0.1,"Big":-8584343380854775808,)"
    R"("Name":"권총","Gun":1,"Rounds":[1,2],"Stats":[{"CardType":103,"PlayTime":1.5,"MonsterKill":7}],)"
    R"("Clock":{"end":0,"running":false},"Grid":[[true,false],[]],"Small":-1})";

TEST(RecordJson, WritesKeysInDeclarationOrderWithShortestFloats) {
    EXPECT_EQ(Json::ToText(Sample{}), kSampleText);
}

TEST(RecordJson, ReadsBackWhatItWrote) {
    Sample written;
    written.Zeta = -7;
    written.Volume = 0.3f;
    written.Name = "a \"quoted\"\n\\ line";
    written.Stats.push_back(Stat{Kind::Pistol, 2.25, 0});
    written.Grid = {{false}};
    Sample read;
    read.Stats.clear();
    ASSERT_TRUE(Json::FromText(Json::ToText(written), read).ok);
    EXPECT_EQ(Json::ToText(read), Json::ToText(written));
    EXPECT_EQ(read.Volume, 0.3f);
    EXPECT_EQ(read.Stats.size(), 2u);
    EXPECT_EQ(read.Stats[0].CardType, Kind::Sniper);
}

TEST(RecordJson, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Sample read;
    read.Zeta = 42;
    const auto result = Json::FromText(R"({"Flag":false,"Unknown":[1,{"x":2}],"Clock":{"running":true}})", read);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read.Zeta, 42);
    EXPECT_FALSE(read.Flag);
    EXPECT_TRUE(read.Clock.running);
    EXPECT_EQ(read.Clock.end, 0);
    EXPECT_EQ(read.Stats.size(), 1u);
    Sample empty;
    EXPECT_TRUE(Json::FromText("{}", empty).ok);
    EXPECT_EQ(Json::ToText(empty), kSampleText);
}

TEST(RecordJson, IntegersAcceptIntegralNumbersOnlyAndFloatsAcceptAnyNumber) {
    Sample read;
    EXPECT_TRUE(Json::FromText(R"({"Volume":1,"Precise":-3,"Big":9223372036854775807})", read).ok);
    EXPECT_EQ(read.Volume, 1.0f);
    EXPECT_EQ(read.Big, INT64_MAX);
}

TEST(RecordJson, BadValuesNameTheFieldAndLeaveTheRecordUntouched) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"Zeta":"3"})", "field \"Zeta\": expected an integer"},
        {R"({"Zeta":1.5})", "field \"Zeta\": expected an integer"},
        {R"({"Zeta":2147483648})", "field \"Zeta\": integer out of range"},
        {R"({"Small":200})", "field \"Small\": integer out of range"},
        {R"({"Big":9223372036854775808})", "field \"Big\": expected an integer"},
        {R"({"Flag":1})", "field \"Flag\": expected true or false"},
        {R"({"Volume":null})", "field \"Volume\": expected a number"},
        {R"({"Name":5})", "field \"Name\": expected a string"},
        {R"({"Rounds":{}})", "field \"Rounds\": expected an array"},
        {R"({"Stats":[{"PlayTime":1},{"PlayTime":"x"}]})", "field \"Stats[1].PlayTime\": expected a number"},
        {R"({"Clock":[]})", "field \"Clock\": expected an object"},
        {R"({"Grid":[[true],[0]]})", "field \"Grid[1][0]\": expected true or false"},
        {R"([1,2])", "the record: expected an object"},
    };
    for (const auto& c : cases) {
        Sample read;
        read.Zeta = 11;
        const auto result = Json::FromText(c.text, read);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_EQ(read.Zeta, 11) << c.text;
        EXPECT_EQ(read.Stats.size(), 1u) << c.text;
        EXPECT_EQ(read.Stats[0].PlayTime, 1.5) << c.text;
    }
}

TEST(RecordJson, TextThatIsNotJsonIsAnError) {
    for (const char* text : {"", "{", "{\"Zeta\":3,}", "not json", "{\"Name\":\"\xff\"}"}) {
        Sample read;
        const auto result = Json::FromText(text, read);
        EXPECT_FALSE(result.ok) << text;
        EXPECT_EQ(result.error.rfind("not readable as JSON", 0), 0u) << result.error;
    }
}

class LoadRecordTest : public ::testing::Test {
protected:
    MemoryKeyValueStore store;
    ScopedPlayerPrefsStore use{store};
    LogCapture log;
};

TEST_F(LoadRecordTest, MissingAndReadableRecords) {
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Missing);
    EXPECT_FALSE(store.HasKey("Stat"));
    ASSERT_TRUE(SaveRecord("Stat", Stat{Kind::Sniper, 3.0, 9}));
    EXPECT_EQ(store.GetString("Stat"), R"({"CardType":103,"PlayTime":3.0,"MonsterKill":9})");
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Loaded);
    EXPECT_EQ(stat.MonsterKill, 9);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LoadRecordTest, UnreadableTextIsKeptAsideAndDefaultsStay) {
    ASSERT_TRUE(store.SetString("Stat", R"({"MonsterKill":"many"})"));
    Stat stat;
    stat.MonsterKill = 4;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);
    EXPECT_EQ(stat.MonsterKill, 4);
    EXPECT_EQ(store.GetString("Stat.unreadable"), R"({"MonsterKill":"many"})");
    EXPECT_EQ(store.GetString("Stat"), R"({"MonsterKill":"many"})");  // the caller decides when to overwrite
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].line,
              "Saved record \"Stat\" cannot be read (field \"MonsterKill\": expected an integer); continuing with a "
              "default record, the unreadable text is kept under \"Stat.unreadable\"");
}

TEST_F(LoadRecordTest, EarlierBackupsAreNeitherOverwrittenNorDuplicated) {
    ASSERT_TRUE(store.SetString("Stat", "broken one"));
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);  // same text on the next start
    EXPECT_FALSE(store.HasKey("Stat.unreadable.2"));
    ASSERT_TRUE(store.SetString("Stat", "broken two"));
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);
    ASSERT_TRUE(store.SetString("Stat", "broken three"));
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);
    EXPECT_EQ(store.GetString("Stat.unreadable"), "broken one");
    EXPECT_EQ(store.GetString("Stat.unreadable.2"), "broken two");
    EXPECT_EQ(store.GetString("Stat.unreadable.3"), "broken three");
    EXPECT_TRUE(log.ContainsFragment("kept under \"Stat.unreadable.3\""));
}

}  // namespace
}  // namespace Engine
