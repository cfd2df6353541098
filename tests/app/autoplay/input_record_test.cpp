// Records of a run: every kind of event comes back bit for bit, and a damaged file is refused
// with the field that is wrong, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "autoplay/input_record.h"
#include "platform/clock/date_time.h"

namespace {

using namespace Brannock::App::Autoplay;
using Engine::InputEvent;
using Engine::InputEventType;

// Builds one record holding every kind of event, writes it to text, reads it back and compares the
// two field by field. Floats are compared by their bytes, because == would call 0.0 and -0.0 equal
// and so miss a lost sign. The same text is then cut at every length, and hand-written texts cover
// what the writer would not produce: wrong fields, a first-version record and, last, a path that
// cannot be read.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

InputRecord Sample() {
    InputRecord r;
    // Above 2147483647, the largest signed 32-bit number, but within the unsigned range, so a
    // reader that went through a signed int would lose it.
    r.seed = 4000000000u;
    r.scene = "Fight";
    r.stages = 2;
    // Event frames must lie from 0 to frames - 1, so the last event below, on frame 49, sits right
    // at the limit.
    r.frames = 50;
    r.autoplay = true;
    r.screenWidth = 800;
    r.screenHeight = 480;
    // The saved values are JSON texts themselves. Their quotes have to be escaped inside the
    // record and come back unchanged.
    r.saves["GlobalData"] = "{\"SelectedGun\":9}";
    r.saves["Coin"] = "{\"Coin\":120}";
    r.hasClock = true;
    // Larger than 2^53 (about 9.0e15), beyond which a double no longer holds every whole number: a
    // trip through one could change the last digits.
    r.clockUtcTicks = 639'000'000'123'456'789;
    // Negative on purpose, so that the sign of the offset is covered as well.
    r.clockOffsetTicks = -5 * Engine::TimeSpan::TicksPerHour;
    // Every kind, with values a float cannot hold in few digits.
    r.events = {
        {0, InputEvent::Key(Engine::KeyCode::Space, true)},
        {1, InputEvent::Key(Engine::KeyCode::Space, false)},
        {1, InputEvent::MouseButton(2, true, {0.1f, 719.99f})},
        {2, InputEvent::MouseButton(2, false, {1.0f / 3.0f, 2.0f / 7.0f})},
        {2, InputEvent::MouseMove({-5.5f, 1e-7f})},
        {3, InputEvent::MouseWheel({0.0f, -1.0f})},
        {4, InputEvent::Touch(InputEventType::TouchBegan, 0, {333.63763f, 205.99731f})},
        {5, InputEvent::Touch(InputEventType::TouchMoved, 0, {334.0f, 206.0f})},
        {6, InputEvent::Touch(InputEventType::TouchEnded, 0, {334.0f, 206.0f})},
        {7, InputEvent::Touch(InputEventType::TouchCanceled, 3, {1.0f, 2.0f})},
        {8, InputEvent::Acceleration({0.01f, -0.98f, 0.2f})},
        {9, InputEvent::Gyro({0.1f, 0.2f, 0.3f}, Engine::Quaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f))},
        {10, InputEvent::Analog(Engine::AnalogAxis::RightTrigger, 0.123456789f)},
        {49, InputEvent::FocusLost()},
    };
    return r;
}

TEST(InputRecordTest, EveryKindOfEventComesBackBitForBit) {
    const InputRecord original = Sample();
    // Writer and reader are tested as a pair; the text between them is not looked at here.
    const RecordReadResult read = ReadRecord(WriteRecord(original));
    ASSERT_TRUE(read.ok()) << read.error;
    const InputRecord& r = read.record;
    EXPECT_EQ(r.seed, original.seed);
    EXPECT_EQ(r.scene, original.scene);
    EXPECT_EQ(r.stages, original.stages);
    EXPECT_EQ(r.frames, original.frames);
    EXPECT_EQ(r.autoplay, original.autoplay);
    EXPECT_EQ(r.screenWidth, 800);
    EXPECT_EQ(r.screenHeight, 480);
    EXPECT_EQ(r.saves, original.saves);
    EXPECT_TRUE(r.hasClock);
    EXPECT_EQ(r.clockUtcTicks, original.clockUtcTicks);
    EXPECT_EQ(r.clockOffsetTicks, original.clockOffsetTicks);
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(r.events.size(), original.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const InputEvent& a = original.events[i].event;
        const InputEvent& b = r.events[i].event;
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(r.events[i].frame, original.events[i].frame);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.code, b.code);
        // Every field is compared whatever the kind of event, so the fields a kind does not use
        // must also come back as they were in the original.
        EXPECT_TRUE(SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y));
        EXPECT_TRUE(SameBits(a.vector.x, b.vector.x) && SameBits(a.vector.y, b.vector.y) && SameBits(a.vector.z, b.vector.z));
        EXPECT_TRUE(SameBits(a.attitude.x, b.attitude.x) && SameBits(a.attitude.y, b.attitude.y) && SameBits(a.attitude.z, b.attitude.z) &&
                    SameBits(a.attitude.w, b.attitude.w));
        EXPECT_TRUE(SameBits(a.value, b.value));
    }
}

TEST(InputRecordTest, BadRecordsNameTheField) {
    // The common start of most rows, left open after its last comma so that each row adds its own
    // fields and the closing brace. Its 10 frames are why the frame errors below say "from 0 to
    // 9".
    const std::string head = R"({"format":"brannock input record","version":1,"seed":3,"frames":10,)";
    struct Case {
        std::string text;
        std::string error;
    };
    // Each row expects one message that starts with the path of the bad field. A value without a
    // name of its own goes by its place in the event's list: in [0,"mm","x",1] the frame is 0 and
    // the kind is 1, so "x" is events[0][2].
    const std::vector<Case> cases = {
        {"", "record: not JSON"},
        {"[1,2]", "record: must be an object"},
        {R"({"format":"something else","version":1})", "format: must be \"brannock input record\""},
        {R"({"format":"brannock input record","version":3,"seed":1,"frames":1,"events":[]})", "version: this game reads versions 1 to 2, got 3"},
        {R"({"format":"brannock input record","version":1,"frames":1,"events":[]})", "seed: missing"},
        {R"({"format":"brannock input record","version":1,"seed":-1,"frames":1,"events":[]})", "seed: must be from 0 to 4294967295, got -1"},
        {R"({"format":"brannock input record","version":1,"seed":"7","frames":1,"events":[]})", "seed: must be a whole number, got \"7\""},
        {head + R"("events":{}})", "events: must be a list"},
        {head + R"("stages":-2,"events":[]})", "stages: must be from 0 to 1000000, got -2"},
        {head + R"("screen":[10,10],"events":[]})", "screen: sizes must be from 64 to 16384 pixels"},
        {head + R"("saves":{"Coin":5},"events":[]})", "saves.Coin: must be a text"},
        {head + R"("autoplay":"yes","events":[]})", "autoplay: must be true or false"},
        {head + R"("clock":5,"events":[]})", "clock: must be {\"utcTicks\": n, \"offsetTicks\": n}"},
        {head + R"("clock":{"offsetTicks":0},"events":[]})", "clock.utcTicks: missing"},
        {head + R"("clock":{"utcTicks":-1,"offsetTicks":0},"events":[]})", "clock.utcTicks: must be from 0 to 3155378975999999999, got -1"},
        {head + R"("clock":{"utcTicks":1,"offsetTicks":864000000001},"events":[]})",
         "clock.offsetTicks: must be from -864000000000 to 864000000000, got 864000000001"},
        {head + R"("events":[[0,"zz"]]})", "events[0].kind: unknown kind \"zz\""},
        {head + R"("events":[[0,"kd"]]})", "events[0]: a 'kd' event has 1 values after its kind, got 0"},
        {head + R"("events":[[10,"kd",3]]})", "events[0].frame: must be from 0 to 9"},
        {head + R"("events":[[-1,"kd",3]]})", "events[0].frame: must be from 0 to 9"},
        {head + R"("events":[[4,"kd",3],[3,"ku",3]]})", "events[1].frame: goes back in time (3 after 4)"},
        {head + R"("events":[[0,"kd",0]]})", "events[0].key: must be a whole number from 1 to " + std::to_string(Engine::kKeyCodeCount - 1)},
        {head + R"("events":[[0,"md",3,1,1]]})", "events[0].button: must be a whole number from 0 to 2"},
        {head + R"("events":[[0,"tb",1.5,1,1]]})", "events[0].finger: must be a whole number from 0 to 1048576"},
        {head + R"("events":[[0,"mm",1e300,1]]})", "events[0][2]: out of range"},
        {head + R"("events":[[0,"mm","x",1]]})", "events[0][2]: must be a number"},
        {head + R"("events":[[0,"an",9,0.5]]})", "events[0].axis: must be a whole number from 0 to 5"},
        {head + R"("events":[[[[[[[[[[0]]]]]]]]]]})", "events[0][0][0][0][0]...: nested too deep"},
    };
    // The input text is printed on a failure, since many rows differ only in their last few
    // characters.
    for (const Case& c : cases) {
        const RecordReadResult r = ReadRecord(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        // Matters most where the fault comes late: in the row that goes back in time, the event on
        // frame 4 is good by itself and must still be dropped.
        EXPECT_TRUE(r.record.events.empty()) << "a refused record keeps nothing: " << c.text;
    }
}

TEST(InputRecordTest, ARecordOfTheFirstVersionIsReadWithoutAClock) {
    // Written out by hand, because the sample record has a clock and this text must have none.
    const RecordReadResult r = ReadRecord(R"({"format":"brannock input record","version":1,"seed":3,"frames":10,"events":[[0,"kd",3]]})");
    ASSERT_TRUE(r.ok()) << r.error;
    // A clock left out is no error; the flag tells the caller that the tick fields were not filled
    // from the record.
    EXPECT_FALSE(r.record.hasClock);
    EXPECT_EQ(r.record.events.size(), 1u);
}

TEST(InputRecordTest, EveryCutOfAGoodRecordIsReadOrRefusedWithoutACrash) {
    const std::string text = WriteRecord(Sample());
    int refused = 0;
    // Runs from the empty text up to one character short of the whole, so the complete record is
    // never among the cuts.
    for (std::size_t n = 0; n < text.size(); ++n) {
        // A view into `text`, which stays unchanged through the loop, so no cut is copied.
        const RecordReadResult r = ReadRecord(std::string_view(text).substr(0, n));
        if (!r.ok()) ++refused;
    }
    // Only the whole text (give or take the final line break) is a record.
    EXPECT_GE(refused, static_cast<int>(text.size()) - 1);
}

TEST(InputRecordTest, AMissingFileIsNamed) {
    const RecordReadResult r = LoadRecordFile("/nonexistent/dir/run.json");
    // The path comes first in the message, where errors inside a record have the field.
    EXPECT_EQ(r.error, "/nonexistent/dir/run.json: cannot be read");
}

}  // namespace
