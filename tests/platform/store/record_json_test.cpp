/*
 * Checks how records turn into JSON text and back, and how they are loaded from and saved to a
 * key-value store. A record lists its keys in one static Fields template, which serves both
 * writing and reading. The first tests work on text alone: number formats, error wording, the
 * nesting limit, and the rule that a failed read changes nothing. The later ones install a store
 * for the test's duration and go through LoadRecord and SaveRecord, some with a store that fails
 * on demand, to show that a save does not replace unreadable text before a copy is kept.
 */
#include "platform/store/record_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/log/log.h"

namespace Engine {
namespace {

// The gap up to 103 shows that the underlying number is stored, not the position in the list.
enum class Kind { Pistol = 0, Shotgun = 1, Sniper = 103 };

struct Stat {
    Kind CardType = Kind::Pistol;
    double PlayTime = 0;
    int MonsterKill = 0;

    // Self is a template parameter so that one list serves a const record being written and a
    // mutable one being read; the visitor gets each key with a reference to its field.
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
    // 1.43 has no exact float. Widened to double it would print a longer tail of digits, so the
    // writer must find the shortest text for the float itself.
    float Odd = 1.43f;
    double Precise = 0.1;
    std::int64_t Big = -8584343380854775808;
    std::string Name = "권총";
    Kind Gun = Kind::Shotgun;
    std::vector<int> Rounds{1, 2};
    std::vector<Stat> Stats{Stat{Kind::Sniper, 1.5, 7}};
    Timer Clock;
    // Elements of a vector of bool are proxies and not bool references, so a row of them cannot be
    // read the way other vectors are; the empty row must survive too.
    std::vector<std::vector<bool>> Grid{{true, false}, {}};
    // int8_t is a character type on the usual platforms, yet it has to appear as the number -1.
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
    // These values differ from the defaults, so a field the reader skipped would show up in the
    // comparison.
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
    // 42 is not the default 3, so its survival shows that a missing key keeps what the object held
    // before the read, not a fresh default.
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
    // Errors locate the value by keys and indexes joined on the way down: the second element's
    // PlayTime is reported as Stats[1].PlayTime. 2147483648 and 200 are whole numbers that miss
    // their field's type, hence out of range rather than not an integer.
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
        // Each of these would read as an infinity and be written back as null.
        {R"({"Volume":1e39})", "field \"Volume\": number out of range"},
        {R"({"Stats":[{"PlayTime":1},{"PlayTime":2},{"PlayTime":-3.5e38}],"Odd":-3.5e38})", "field \"Odd\": number out of range"},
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
        // One case pairs three valid Stats with a bad Odd. Whichever the reader reaches first, the
        // record must still hold its one default element, so a failed read may not leave part of
        // the text behind.
        EXPECT_EQ(read.Stats.size(), 1u) << c.text;
        EXPECT_EQ(read.Stats[0].PlayTime, 1.5) << c.text;
    }
}

TEST(RecordJson, NumbersAtTheEdgeOfTheirTypeStillRead) {
    Sample read;
    // -3.4028235e38 is a shade past the largest float but rounds to it, so it is in range.
    // 3.4028236e38 below lies beyond the halfway point, about 3.40282357e38, and would round to
    // infinity.
    ASSERT_TRUE(Json::FromText(R"({"Volume":-3.4028235e38,"Precise":1e300,"Odd":1e-50})", read).ok);
    EXPECT_EQ(read.Volume, -std::numeric_limits<float>::max());
    EXPECT_FALSE(Json::FromText(R"({"Volume":3.4028236e38})", read).ok);
    // The refused text in between left the record alone, so this still sees the first one.
    EXPECT_EQ(read.Precise, 1e300);
    EXPECT_EQ(read.Odd, 0.0f);  // too small for a float is zero, not an error
    Sample back;
    ASSERT_TRUE(Json::FromText(Json::ToText(read), back).ok);
    EXPECT_EQ(Json::ToText(back), Json::ToText(read));
}

TEST(RecordJson, NonFiniteNumbersAreNeverWritten) {
    Sample bad;
    bad.Volume = std::numeric_limits<float>::infinity();
    // Two fields are bad at once. Volume comes first in Fields and is the one reported; the NaN
    // surfaces only after Volume is made finite.
    bad.Stats.push_back(Stat{Kind::Pistol, std::nan(""), 0});
    const Json::WriteResult first = Json::Write(bad);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error, "field \"Volume\": not a finite number");
    EXPECT_EQ(first.text, "");
    EXPECT_EQ(Json::ToText(bad), "");

    bad.Volume = 0.5f;
    EXPECT_EQ(Json::Write(bad).error, "field \"Stats[1].PlayTime\": not a finite number");
    Stat top{Kind::Pistol, -std::numeric_limits<double>::infinity(), 0};
    EXPECT_EQ(Json::Write(top).error, "field \"PlayTime\": not a finite number");
}

TEST(RecordJson, TextThatIsNotJsonIsAnError) {
    using namespace std::string_literals;
    // The texts that hold a NUL carry the s suffix, because a plain literal converted from a char
    // pointer would end there. The byte ff is never valid in UTF-8, and 1e999 overflows even a
    // double, so the parser itself gives up on it and not the range check.
    const std::string texts[] = {
        "", "{", "{\"Zeta\":3,}", "not json", "{\"Name\":\"\xff\"}", "{\"Precise\":1e999}",
        // The parser would stop at the NUL and drop the rest without a word.
        "{\"Zeta\":3}\0{\"Zeta\":4}"s, "{\"Name\":\"a\0b\"}"s, "\0"s,
        // The parser quotes the token it stopped in: here nearly the whole text.
        "{\"Name\":\"" + std::string(300000, 'x'),
    };
    for (const std::string& text : texts) {
        Sample read;
        const auto result = Json::FromText(text, read);
        EXPECT_FALSE(result.ok) << text.substr(0, 40);
        EXPECT_EQ(result.error.rfind("not readable as JSON", 0), 0u) << result.error;
        EXPECT_LT(result.error.size(), 300u) << text.substr(0, 40);
        EXPECT_EQ(read.Zeta, 3);
    }
}

// Text nested `depth` levels deep under "zz", the way a hostile save would be.
std::string NestedUnder(const char* before, int depth, const char* after) {
    // The opening part must begin an object and end in a comma: {"Zeta":5, with depth 2 and a
    // closing brace gives {"Zeta":5,"zz":[[]]}.
    return std::string(before) + "\"zz\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + after;
}

TEST(RecordJson, DeepNestingIsRefusedBeforeParsing) {
    Sample read;
    // The record's own object is one level, so 127 brackets under a key are exactly at the limit.
    EXPECT_TRUE(Json::FromText(NestedUnder("{\"Zeta\":5,", 127, "}"), read).ok);
    EXPECT_EQ(read.Zeta, 5);

    const auto past = Json::FromText(NestedUnder("{\"Zeta\":6,", 128, "}"), read);
    EXPECT_FALSE(past.ok);
    // The text before the brackets is 10 + 5 = 15 bytes. The object is level 1, so the 128th
    // bracket opens level 129 and sits at byte offset 15 + 127 = 142. The path stops after five
    // indexes, which keeps the error short at any depth.
    EXPECT_EQ(past.error, "field \"zz[0][0][0][0][0]...\": nested deeper than 128 levels (byte 142), not read");

    // Far past any stack: refused just the same, with a short error.
    const std::string deep = NestedUnder("{\"Zeta\":7,", 1000000, ",\"a\":1}");
    const auto refused = Json::FromText(deep, read);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("nested deeper than 128 levels"), std::string::npos);
    EXPECT_LT(refused.error.size(), 200u);
    EXPECT_EQ(read.Zeta, 5);
}

class LoadRecordTest : public ::testing::Test {
protected:
    MemoryKeyValueStore store;
    // Declared after the store it refers to, so it is destroyed first. While it lives, LoadRecord
    // and SaveRecord work on that store.
    ScopedPlayerPrefsStore use{store};
    LogCapture log;
};

TEST_F(LoadRecordTest, MissingAndReadableRecords) {
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Missing);
    // Loading a missing record does not write the defaults into the store, and is no reason to
    // log.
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
    // The text is 22 bytes: 13 for the quoted key, 6 for the quoted value, and 3 for the braces
    // and the colon.
    EXPECT_EQ(log.Entries()[0].line,
              "Saved record \"Stat\" cannot be read (field \"MonsterKill\": expected an integer; 22 bytes: "
              "\"{\"MonsterKill\":\"many\"}\"); continuing with a default record, the unreadable text is kept under "
              "\"Stat.unreadable\"");
}

TEST_F(LoadRecordTest, EarlierBackupsAreNeitherOverwrittenNorDuplicated) {
    ASSERT_TRUE(store.SetString("Stat", "broken one"));
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Recovered);  // same text on the next start
    // The second load finds its text already kept and adds no copy; only a different text takes
    // the next free name, .2 and then .3.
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

namespace Engine {
namespace {

TEST_F(LoadRecordTest, TheLogQuotesTheStartOfAnUnreadableTextAndItsLength) {
    ASSERT_TRUE(store.SetString("Card_Pistol", NestedUnder("{\"Level\":1,", 1000000, ",\"a\":1}")));
    Stat stat;
    EXPECT_EQ(LoadRecord("Card_Pistol", stat), LoadOutcome::Recovered);
    // 11 bytes of opening, 5 for the key, two million brackets and 7 bytes of tail make 2000023:
    // the backup holds the whole text although the log quotes only its start.
    EXPECT_EQ(store.GetString("Card_Pistol.unreadable")->size(), 2000023u);
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries()[0].line;
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.rfind("Saved record \"Card_Pistol\" cannot be read (field \"zz[0][0][0][0][0]...\": nested deeper", 0), 0u)
        << line;
    EXPECT_NE(line.find("2000023 bytes: \"{\"Level\":1,\"zz\":[[[[[["), std::string::npos) << line;
}

// A store whose writes to backup keys fail, as on a full disk, and whose reads can fail too.
class NoBackupStore final : public IKeyValueStore {
public:
    MemoryKeyValueStore inner;
    bool backupsFail = true;
    bool readsFail = false;

    // Not affected by readsFail: a key that exists but cannot be fetched is what tells a failed
    // read from a missing record.
    [[nodiscard]] bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key) const override {
        if (readsFail) return std::nullopt;
        return inner.GetString(key);
    }
    bool SetString(std::string_view key, std::string_view value) override {
        if (backupsFail && key.find(".unreadable") != std::string_view::npos) return false;
        return inner.SetString(key, value);
    }
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& values) override {
        for (const auto& [key, value] : values) {
            // Goes through SetString so that a batch meets the same failure; it stops at the first
            // refused pair.
            if (!SetString(key, value)) return false;
        }
        return true;
    }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
};

class HeldRecordTest : public ::testing::Test {
protected:
    NoBackupStore store;
    ScopedPlayerPrefsStore use{store};
    LogCapture log;
};

TEST_F(HeldRecordTest, WithoutABackupTheOnlyCopyIsNeverSavedOver) {
    ASSERT_TRUE(store.inner.SetString("Stat", "{\"MonsterKill\":\"many\"}"));
    Stat stat;
    stat.MonsterKill = 4;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Held);
    EXPECT_EQ(stat.MonsterKill, 4);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].line.find("keeping its text under \"Stat.unreadable\" failed, so it stays under \"Stat\""),
              std::string::npos)
        << log.Entries()[0].line;

    // The game plays on and saves as usual: every save is refused, the refusal logged once.
    EXPECT_FALSE(SaveRecord("Stat", stat));
    EXPECT_FALSE(SaveRecord("Stat", stat));
    EXPECT_EQ(store.GetString("Stat"), "{\"MonsterKill\":\"many\"}");
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(SaveRecord("Other", stat));  // other keys are not affected

    // Once a backup can be written, the next save makes it and goes ahead.
    store.backupsFail = false;
    stat.MonsterKill = 5;
    EXPECT_TRUE(SaveRecord("Stat", stat));
    EXPECT_EQ(store.GetString("Stat.unreadable"), "{\"MonsterKill\":\"many\"}");
    Stat read;
    EXPECT_EQ(LoadRecord("Stat", read), LoadOutcome::Loaded);
    EXPECT_EQ(read.MonsterKill, 5);
}

TEST_F(HeldRecordTest, ATextTheStoreCannotHandOverIsNeitherBackedUpEmptyNorSavedOver) {
    // Backups work in this test, so the failed read alone must hold the key.
    store.backupsFail = false;
    ASSERT_TRUE(store.inner.SetString("Stat", R"({"MonsterKill":9})"));
    store.readsFail = true;  // an I/O error while the record is read
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Held);
    EXPECT_FALSE(store.HasKey("Stat.unreadable"));
    EXPECT_FALSE(SaveRecord("Stat", stat));
    EXPECT_EQ(store.inner.GetString("Stat"), R"({"MonsterKill":9})");
    EXPECT_TRUE(log.ContainsFragment("Saved record \"Stat\" cannot be fetched from the store"));

    // When the store reads again, the text is kept before the save replaces it.
    store.readsFail = false;
    EXPECT_TRUE(SaveRecord("Stat", stat));
    EXPECT_EQ(store.GetString("Stat.unreadable"), R"({"MonsterKill":9})");
}

TEST_F(HeldRecordTest, AnotherStoreStartsWithoutHeldKeys) {
    ASSERT_TRUE(store.inner.SetString("Stat", "broken"));
    Stat stat;
    EXPECT_EQ(LoadRecord("Stat", stat), LoadOutcome::Held);
    MemoryKeyValueStore other;
    // Replaces the fixture's store until the end of the test; a key held for one store must not
    // block saves to another.
    ScopedPlayerPrefsStore useOther(other);
    EXPECT_TRUE(SaveRecord("Stat", stat));
    EXPECT_TRUE(other.HasKey("Stat"));
}

TEST_F(HeldRecordTest, ARecordWithANonFiniteNumberIsNotSavedAndTheOldTextStays) {
    store.backupsFail = false;
    ASSERT_TRUE(SaveRecord("Stat", Stat{Kind::Sniper, 2.0, 1}));
    const std::string before = store.GetString("Stat").value();
    // Only a finished text may reach the store; the NaN stops the writing, so the earlier save
    // survives.
    EXPECT_FALSE(SaveRecord("Stat", Stat{Kind::Sniper, std::numeric_limits<double>::quiet_NaN(), 2}));
    EXPECT_EQ(store.GetString("Stat"), before);
    EXPECT_TRUE(log.ContainsFragment("Saved record \"Stat\" is not saved (field \"PlayTime\": not a finite number)"));
}

}  // namespace
}  // namespace Engine
