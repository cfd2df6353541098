// The start-up services of the real title screen, headless: the local account and cloud record
// on a first and a later start, and the realtime-database backend chosen on the command line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "game_app.h"
#include "game_scenes.h"
#include "lobby_scene.h"
#include "platform/uikit/scene_transition.h"
#include "platform/runtime/engine.h"
#include "platform/services/rest_cloud_database.h"
#include "platform/services/services.h"
#include "platform/store/data_directory.h"
#include "support/store_fixture.h"
#include "platform/runtime/application.h"
#include "platform/services/game_services.h"
#include "platform/services/loopback_server.h"  // tests/platform/services

namespace {

using Json = nlohmann::ordered_json;
namespace Content = VeldmarkStudio::Brannock::Content;

// Runs one complete start of the game in this process and returns its exit code. Main wants
// writable char pointers, so argv points into this function's own copy of the strings; the program
// name goes in first, because a later insert could move them and leave the pointers dangling.
int RunGameWith(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "brannock");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream o, e;
    const int code = Brannock::App::Main(static_cast<int>(argv.size()), argv.data(), o, e);
    if (err != nullptr) *err = e.str();
    return code;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a caller that needs the file has to check.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TitleServicesTest : public ::testing::Test {
protected:
    TitleServicesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brannock-title-services-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string; dir then keeps its own
        // copy of the path.
        dir = mkdtemp(pattern.data());
    }
    ~TitleServicesTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Both runs are separate starts that share only the files in dir, so the count going from 2 to 3
// shows that the second start found the first one's record.
TEST_F(TitleServicesTest, EachStartInTheFirstSecondCountsOnTheSameLocalRecord) {
    // One second of frames: the offline services report and the gate opens within it.
    ASSERT_EQ(RunGameWith({"--headless", "--frames", "60", "--data-dir", dir.string()}), 0);
    const std::string id = Slurp(dir / "account_id");
    ASSERT_FALSE(id.empty());
    // The last character in the file is not part of the id and has to go before the id can serve
    // as a key.
    const std::string userId = id.substr(0, id.size() - 1);
    EXPECT_TRUE(Engine::Services::IsValidUserId(userId)) << id;
    Json tree = Json::parse(Slurp(dir / "cloud.json"));
    const Json& node = tree["Players"][userId];
    EXPECT_EQ(node["GamePlay"]["PlayCount"], 2);
    EXPECT_EQ(node["Versions"]["CreateVersion"], Engine::Application::version());
    EXPECT_EQ(node["Versions"]["RuningVersion"], Engine::Application::version());

    ASSERT_EQ(RunGameWith({"--headless", "--frames", "60", "--data-dir", dir.string()}), 0);
    EXPECT_EQ(Slurp(dir / "account_id"), id);
    tree = Json::parse(Slurp(dir / "cloud.json"));
    EXPECT_EQ(tree["Players"][userId]["GamePlay"]["PlayCount"], 3);
    // A second start that made a new account would leave two entries here.
    EXPECT_EQ(tree["Players"].size(), 1u);
}

TEST_F(TitleServicesTest, WithTheRealtimeDatabaseTheTitleCountsTheStartOnTheServer) {
    Brannock::Testing::LoopbackServer server;
    Content::LoadResult loaded = Content::LoadContentPack(BRANNOCK_CONTENT_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.Report();
    Engine::DataDirectory::SetOverride(dir.string());
    // The destructor resets the override even when an ASSERT returns early, so later tests do not
    // inherit this directory.
    struct Restore {
        ~Restore() { Engine::DataDirectory::SetOverride(""); }
    } restore;
    Brannock::Testing::StoreAndClock saves;
    {
        Engine::World world;
        world.MakeCurrent();
        ASSERT_TRUE(Brannock::App::RegisterGameScenes(world, loaded.pack).empty());
        Engine::Services::Backends backends;
        Engine::Services::RestOptions rest;
        rest.baseUrl = server.baseUrl();
        backends.database = std::make_unique<Engine::Services::RestCloudDatabase>(rest);
        (void)Engine::Services::Install(world, std::move(backends));
        world.LoadSceneNow(world.SceneIndex(Brannock::App::kTitleSceneName));
        // Frames as a player gets them, a little real time each, until the server holds the count.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Takes one snapshot of the server's tree per call. GamePlay is looked for before it is
        // indexed, because a const Json must not be indexed with a key it lacks.
        const auto counted = [&] {
            const Json tree = server.tree();
            return tree.contains("Players") && tree["Players"].begin()->contains("GamePlay") &&
                   (*tree["Players"].begin())["GamePlay"]["PlayCount"] == 2 &&
                   (*tree["Players"].begin())["Versions"]["RuningVersion"] == Engine::Application::version();
        };
        // The server answers in real time, so the loop sleeps briefly between frames. If the count
        // never arrives, the deadline ends the loop and the check below fails, printing the tree.
        while (!counted() && std::chrono::steady_clock::now() < until) {
            world.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(counted()) << server.tree().dump();
        // The loop can stop during the transition or after it, so either state counts.
        EXPECT_TRUE(Engine::UI::SceneTransition::IsTransitioning() || Engine::SceneManager::GetActiveScene().name() == Brannock::App::kLobbySceneName)
            << "the gate opened the way to the lobby";
    }
    const std::string id = Slurp(dir / "account_id");
    const std::string userId = id.substr(0, id.size() - 1);
    EXPECT_TRUE(server.tree()["Players"].contains(userId));
    // The account id is still kept locally, but the record must exist on the server alone.
    EXPECT_FALSE(std::filesystem::exists(dir / "cloud.json"));
    const std::vector<std::string> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    // The player's record is read before anything is written, so an existing count can be carried
    // on.
    EXPECT_EQ(requests.front(), "GET /Players/" + userId + ".json");
}

TEST_F(TitleServicesTest, ACloudUrlThatIsNotSafeIsRefusedAtTheCommandLine) {
    // Four ways to be refused: plain http to a remote host, another scheme, a query after the
    // address, and no URL at all.
    for (const char* url : {"http://db.example.org", "ftp://127.0.0.1", "https://db.example.org/?auth=x", "nonsense"}) {
        std::string err;
        EXPECT_EQ(RunGameWith({"--headless", "--frames", "1", "--data-dir", dir.string(), "--cloud-url", url}, &err), 2) << url;
        EXPECT_NE(err.find("--cloud-url needs an https:// address"), std::string::npos) << err;
        // Only the third address holds this text; the error message must not repeat what came in
        // the query.
        EXPECT_EQ(err.find("auth=x"), std::string::npos) << err;
    }
}

}  // namespace
