// The cloud database over REST against a small server on this machine.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "loopback_server.h"
#include "platform/log/log.h"
#include "platform/runtime/time.h"
#include "platform/services/rest_cloud_database.h"
#include "support/world_fixture.h"

namespace {

using Brannock::Testing::LoopbackServer;
using Engine::Services::ReadResult;
using Engine::Services::ReadStatus;
using Engine::Services::RestCloudDatabase;
using Engine::Services::RestOptions;
using Json = nlohmann::ordered_json;

class RestCloudDatabaseTest : public Brannock::Testing::WorldTest {
protected:
    // Steps frames (the results arrive through the main-thread hand-over) until `done` holds;
    // false after `seconds` of waiting.
    template <class Pred>
    bool PumpUntil(Pred done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds passes without a
        // step, and one met by the last step still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.Step(kFrame);
            // The request runs on real time beside the frames; without this pause the loop would
            // race through frames while the network has hardly moved.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<RestCloudDatabase> Connect(const std::string& url, long timeoutMs = 3000, std::string token = {}) {
        RestOptions options;
        options.baseUrl = url;
        options.accessToken = std::move(token);
        options.connectTimeoutMs = timeoutMs;
        options.requestTimeoutMs = timeoutMs;
        return std::make_unique<RestCloudDatabase>(options);
    }

    // The callback fills a local by reference, so frames are pumped here until it has run.
    // GoogleTest's ASSERT macros need a void function, hence EXPECT and an optional result that
    // callers must check.
    std::optional<ReadResult> Read(RestCloudDatabase& db, const std::string& path) {
        std::optional<ReadResult> got;
        db.Read(path, [&](ReadResult r) { got = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); })) << path;
        return got;
    }

    bool Drain(RestCloudDatabase& db) {
        return PumpUntil([&] { return db.pendingRequests() == 0; });
    }
};

TEST_F(RestCloudDatabaseTest, AMissingNodeReadsAsNothingStored) {
    LoopbackServer server;
    auto db = Connect(server.baseUrl());
    const auto got = Read(*db, "Players/new-player");
    ASSERT_TRUE(got.has_value());
    // Nothing stored is a success with a snapshot that does not exist, which keeps it apart from a
    // failed read, where no snapshot is given at all.
    EXPECT_EQ(got->status, ReadStatus::Succeeded);
    ASSERT_TRUE(got->snapshot.has_value());
    EXPECT_FALSE(got->snapshot->Exists());
    EXPECT_FALSE(got->snapshot->HasChild("GamePlay/PlayCount"));
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /Players/new-player.json"});
}

TEST_F(RestCloudDatabaseTest, ARecordIsCreatedWholeThenChangedFieldByField) {
    LoopbackServer server;
    auto db = Connect(server.baseUrl());
    const std::string record = R"({"Versions":{"CreateVersion":"1.2","RuningVersion":""},"GamePlay":{"PlayCount":1}})";
    ASSERT_TRUE(db->SetJson("Players/p1", record));
    // A field write goes out as a PATCH to the parent node: the last path segment becomes the key
    // in the body, so this one reaches Players/p1/GamePlay with PlayCount 2.
    ASSERT_TRUE(db->SetInt("Players/p1/GamePlay/PlayCount", 2));
    ASSERT_TRUE(db->SetString("Players/p1/Versions/RuningVersion", "1.3"));
    ASSERT_TRUE(Drain(*db));

    // Field writes leave their siblings alone, and keep the record's key order.
    EXPECT_EQ(server.tree()["Players"]["p1"].dump(),
              R"({"Versions":{"CreateVersion":"1.2","RuningVersion":"1.3"},"GamePlay":{"PlayCount":2}})");
    // The comparison includes the order: the record must be there before its fields are changed,
    // or the PUT would wipe out the earlier changes.
    const std::vector<std::string> expected{"PUT /Players/p1.json", "PATCH /Players/p1/GamePlay.json",
                                            "PATCH /Players/p1/Versions.json"};
    EXPECT_EQ(server.requests(), expected);

    const auto got = Read(*db, "Players/p1");
    ASSERT_TRUE(got.has_value() && got->snapshot.has_value());
    EXPECT_EQ(got->snapshot->Number("GamePlay/PlayCount"), 2.0);
    EXPECT_EQ(got->snapshot->String("Versions/CreateVersion"), "1.2");
    EXPECT_EQ(got->snapshot->String("GamePlay/PlayCount"), std::nullopt);  // a number is not a text
}

TEST_F(RestCloudDatabaseTest, FailuresOfTheServerAreReadFailuresAndTheFramesGoOn) {
    struct Case {
        const char* name;
        std::optional<LoopbackServer::Mode> mode;  // nullopt: nobody listens
        const char* errorFragment;
    };
    const Case cases[] = {
        {"server down", std::nullopt, ""},
        {"server never answers", LoopbackServer::Mode::Silent, "imeout"},
        {"answer is not JSON", LoopbackServer::Mode::Malformed, "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url;
        // Declared outside the branch so that the server lives through the whole round, and before
        // the database so that the database is closed first.
        std::unique_ptr<LoopbackServer> server;
        if (c.mode.has_value()) {
            server = std::make_unique<LoopbackServer>(*c.mode);
            url = server->baseUrl();
        } else {
            // A port that was just free: bound and released again.
            url = LoopbackServer().baseUrl();
        }
        // 400 ms is far below PumpUntil's 5 seconds, so the silent server ends in the database's
        // own timeout and not in a failed pump.
        auto db = Connect(url, 400);
        std::optional<ReadResult> got;
        db->Read("Players/p1", [&](ReadResult r) { got = std::move(r); });
        const std::int64_t before = Engine::Time::frameCount();
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        // The request ran beside the frames, which kept coming while it waited.
        EXPECT_GT(Engine::Time::frameCount() - before, 1);
        EXPECT_EQ(got->status, ReadStatus::Failed);
        EXPECT_FALSE(got->snapshot.has_value());
        EXPECT_NE(got->error.find(c.errorFragment), std::string::npos) << got->error;
    }
}

TEST_F(RestCloudDatabaseTest, RefusedPathsReachNoServer) {
    LoopbackServer server;
    auto db = Connect(server.baseUrl());
    for (const char* path : {"Players/../secrets", "Players/a b", "Players/", "", "Players//x", "Players/x?y=1",
                             "Players/%2e%2e", "Players/id\nHost: evil"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(db->SetJson(path, "{}"));
        // The bad part must also be caught in the middle of a longer path: "Players/" becomes
        // "Players//GamePlay/PlayCount" here, with an empty segment.
        EXPECT_FALSE(db->SetInt(std::string(path) + "/GamePlay/PlayCount", 5));
        // A refused read still answers its callback with Failed, so a caller waiting for it is not
        // left hanging.
        const auto got = Read(*db, path);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, ReadStatus::Failed);
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(server.tree(), Json::object());
}

TEST_F(RestCloudDatabaseTest, OnlySecureOrLoopbackAddressesAreUsed) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // Plain http is accepted for the loopback host alone, and the host must match whole:
    // 127.0.0.1.evil.org merely begins like the loopback address. Any other host needs https, and
    // a scheme without a host is refused.
    const Case cases[] = {
        {"https://db.example.org", true},       {"http://127.0.0.1:8080", true}, {"http://localhost", true},
        {"http://[::1]:9000/db", true},         {"http://db.example.org", false}, {"http://127.0.0.1.evil.org", false},
        {"http://localhost.example.org", false}, {"ftp://127.0.0.1", false},     {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::Services::IsAcceptedBaseUrl(c.url), c.accepted) << c.url;

    Engine::LogCapture log;
    auto db = Connect("http://db.example.org?auth=hunter2");
    EXPECT_FALSE(db->SetInt("Players/p1/GamePlay/PlayCount", 1));
    EXPECT_TRUE(log.ContainsFragment("refused"));
    EXPECT_FALSE(log.ContainsFragment("hunter2"));
}

TEST_F(RestCloudDatabaseTest, TheTokenTravelsWithTheRequestButNeverIntoTheLog) {
    // A server that never answers forces the write to fail, and a failed write is what puts a line
    // with the path in the log.
    LoopbackServer server(LoopbackServer::Mode::Silent);
    Engine::LogCapture log;
    {
        auto db = Connect(server.baseUrl(), 300, "s3cr3t/t&k");
        ASSERT_TRUE(db->SetInt("Players/p1/GamePlay/PlayCount", 3));
        ASSERT_TRUE(Drain(*db));
        world.Step(kFrame);  // the failed write's line arrives through the hand-over
    }
    ASSERT_EQ(server.requests().size(), 1u);
    // The slash and the ampersand of the token arrive as %2F and %26; a bare ampersand would end
    // the auth parameter early.
    EXPECT_EQ(server.requests()[0], "PATCH /Players/p1/GamePlay.json?auth=s3cr3t%2Ft%26k");
    EXPECT_TRUE(log.ContainsFragment("cloud write to Players/p1/GamePlay failed"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.line.find("s3cr3t"), std::string::npos) << entry.line;
}

TEST_F(RestCloudDatabaseTest, ClosingWhileARequestHangsDoesNotWaitForItsTimeout) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    // The timeout is 60 seconds and the limit below is 5, so the test passes only when closing
    // breaks off the request instead of sitting it out.
    auto db = Connect(server.baseUrl(), 60000);
    db->Read("Players/p1", [](ReadResult) { ADD_FAILURE() << "no answer may arrive after closing"; });
    // Wait until the server has seen the request; closing earlier could find it not yet sent.
    ASSERT_TRUE(PumpUntil([&] { return !server.requests().empty(); }));
    const auto start = std::chrono::steady_clock::now();
    db.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A late answer would be handed over in a frame, so a few more frames give the failing
    // callback its chance to show.
    Frames(3);
}

}  // namespace
