// The log file across runs: appended to, and set aside at a start once it has grown too large.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileLogTest : public ::testing::Test {
protected:
    fs::path dir = fs::path(::testing::TempDir()) / ("brannock-log-" + std::to_string(::getpid()));
    std::string log = (dir / "brannock.log").string();

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run of the game: rotate at start (100 bytes allowed), then its lines.
    void Run(const std::string& line, int lines = 1) {
        std::string error;
        ASSERT_TRUE(FileLogSink::RotateIfLarger(log, 100, &error)) << error;
        FileLogSink sink(log);
        ASSERT_TRUE(sink.IsOpen());
        for (int i = 0; i < lines; ++i) sink.Write(LogLevel::Info, line);
    }
};

TEST_F(FileLogTest, RunsAppendUntilTheFileIsTooLargeThenItBecomesTheBackup) {
    Run("first run");  // no file yet: nothing to rotate
    Run("second run");
    EXPECT_FALSE(fs::exists(log + ".1")) << "small enough: appended";
    const std::string twoRuns = ReadAll(log);
    EXPECT_NE(twoRuns.find("first run"), std::string::npos);
    EXPECT_NE(twoRuns.find("second run"), std::string::npos);

    // A long run: every one of its lines stays in the current file, however many.
    Run("a long run's line", 50);
    EXPECT_FALSE(fs::exists(log + ".1")) << "never rotated while a run writes";
    EXPECT_GT(fs::file_size(log), 100u);

    Run("after the long run");
    EXPECT_NE(ReadAll(log + ".1").find("first run"), std::string::npos) << "the earlier runs are kept as the backup";
    EXPECT_NE(ReadAll(log + ".1").find("a long run's line"), std::string::npos);
    const std::string current = ReadAll(log);
    EXPECT_EQ(current.find("first run"), std::string::npos);
    EXPECT_NE(current.find("after the long run"), std::string::npos);

    // The next time it is too large the older backup is replaced: at most two files, both bounded
    // by the size and one run.
    Run("filler", 20);
    Run("latest");
    EXPECT_EQ(ReadAll(log + ".1").find("first run"), std::string::npos);
    EXPECT_NE(ReadAll(log + ".1").find("after the long run"), std::string::npos);
    EXPECT_NE(ReadAll(log).find("latest"), std::string::npos);
}

TEST_F(FileLogTest, ARenameThatFailsIsReportedAndTheLogStillOpens) {
    Run("filler", 20);
    fs::create_directories(log + ".1/in-the-way");  // a non-empty directory cannot be replaced
    std::string error;
    EXPECT_FALSE(FileLogSink::RotateIfLarger(log, 100, &error));
    EXPECT_NE(error.find("brannock.log.1"), std::string::npos) << error;
    FileLogSink sink(log);
    EXPECT_TRUE(sink.IsOpen()) << "the run still logs, into the grown file";
}

}  // namespace
}  // namespace Engine
