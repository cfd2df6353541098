// The bot's options on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

using Brannock::App::ParseOptions;

// Hands argument lists straight to ParseOptions and checks both sides of its result: the options
// read from accepted lines, and the exact message for refused ones. Nothing is started and no file
// is opened by the test itself, so names such as "run.json" are only text here.
TEST(AutoplayOptionsTest, GoodCommandLines) {
    const auto r = ParseOptions({"--headless", "--autoplay", "--stages", "3", "--report", "r.json", "--record", "run.json", "--seed", "5",
                                 "--timing-every", "3600"});
    // Stops the test on a refusal, since the option values below mean something only after a
    // successful parse.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.timingEvery, 3600);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.stages, 3);
    EXPECT_EQ(r.options.report, "r.json");
    EXPECT_EQ(r.options.record, "run.json");
    // A replay still accepts a report and a frame limit; the table below holds the options it
    // refuses.
    const auto replay = ParseOptions({"--offscreen", "--replay", "run.json", "--report", "again.json", "--frames", "100"});
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_EQ(replay.options.replay, "run.json");
    EXPECT_FALSE(replay.options.autoplay);
}

TEST(AutoplayOptionsTest, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--stages", "0"}, "--stages needs a whole number from 1 to 1000000, got '0'"},
        {{"--stages", "two"}, "--stages needs a whole number from 1 to 1000000, got 'two'"},
        {{"--report"}, "--report needs a value"},
        {{"--timing-every", "0"}, "--timing-every needs a positive whole number of frames, got '0'"},
        {{"--timing-every", "-5"}, "--timing-every needs a positive whole number of frames, got '-5'"},
        {{"--replay", "a.json", "--autoplay"}, "--replay plays a record back; it cannot be combined with --autoplay"},
        {{"--replay", "a.json", "--record", "b.json"}, "--replay cannot be combined with --record"},
        {{"--replay", "a.json", "--seed", "3"}, "--replay takes the seed from the record; leave out --seed"},
        {{"--replay", "a.json", "--scene", "Fight"}, "--replay takes the scene from the record; leave out --scene"},
        {{"--replay", "a.json", "--stages", "2"}, "--replay takes the stage count from the record; leave out --stages"},
        {{"--record", "same.json", "--report", "same.json"}, "--record and --report need different files"},
    };
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // The first argument labels a failure, so a new row needs at least one.
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
}

}  // namespace
