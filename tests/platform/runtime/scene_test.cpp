// Scenes by name, the scene-loaded notification, and objects kept across loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// The single-instance pattern: the first copy is kept across loads, later copies remove themselves.
struct Keeper : Component {
    // Static, so it would carry over from one test to the next; SceneTest::SetUp resets it.
    static inline Keeper* Instance = nullptr;
    void Awake() override {
        if (Instance != nullptr && Instance != this) {
            Object::Destroy(gameObject());
            // Leaves before the lines below, so a later copy neither replaces Instance nor gets
            // marked to survive loads.
            return;
        }
        Instance = this;
        Object::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A rejected copy is destroyed too. Without this check its OnDestroy would clear the
        // pointer to the copy that was kept.
        if (Instance == this) Instance = nullptr;
    }
};

class SceneTest : public WorldTest {
protected:
    // One entry per announced load, as name#buildIndex, for example "1.Lobby#1".
    std::vector<std::string> loaded;
    void SetUp() override {
        Keeper::Instance = nullptr;
        // The order of registration sets the build index: this scene gets 0 and the next one 1,
        // whatever digits their names hold.
        SceneManager::Register("0.Title", [] {
            GameObject::Create("Keeper")->AddComponent<Keeper>();
            GameObject::Create("TitleThing");
        });
        SceneManager::Register("1.Lobby", [] {
            GameObject::Create("Keeper")->AddComponent<Keeper>();
            GameObject::Create("LobbyThing");
        });
        SceneManager::sceneLoaded().AddListener([this](Scene& s, LoadSceneMode) {
            loaded.push_back(s.name() + "#" + std::to_string(s.buildIndex()));
        });
    }
};


TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndIsAnnounced) {
    SceneManager::LoadScene("0.Title");
    // LoadScene only requests the load; nothing is announced until the frame has run.
    EXPECT_TRUE(loaded.empty());
    Frames(1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"0.Title#0"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "0.Title");
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr);
}

TEST_F(SceneTest, KeptObjectSurvivesAndLaterCopyDestroysItself) {
    SceneManager::LoadScene("0.Title");
    Frames(1);
    Keeper* first = Keeper::Instance;
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("1.Lobby");
    // Building the lobby creates a second Keeper, whose Awake finds the first and destroys its own
    // object.
    Frames(2);
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(GameObject::Find("TitleThing"), nullptr);
    EXPECT_NE(GameObject::Find("LobbyThing"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    // Surviving a load means belonging to the world's persistent scene, so unloading the title
    // scene does not reach the object.
    EXPECT_EQ(first->gameObject()->scene(), &world.persistentScene());
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenCompletes) {
    AsyncOperation* op = SceneManager::LoadSceneAsync("1.Lobby");
    ASSERT_NE(op, nullptr);
    bool completed = false;
    // Added before any frame runs, so the completion cannot be missed.
    op->completed.AddListener([&](AsyncOperation*) { completed = true; });
    std::vector<float> progress;
    // The limit of six frames makes a load that never finishes fail the isDone check below instead
    // of hanging the test.
    for (int i = 0; i < 6 && !op->isDone(); ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(loaded, (std::vector<std::string>{"1.Lobby#1"}));
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    AsyncOperation* op = SceneManager::LoadSceneAsync("1.Lobby");
    // Has to be set before frames run, since the load would otherwise activate by itself.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FALSE(op->isDone());
    // A load held back stops at 0.9. The rest comes with activation, which takes one frame once it
    // is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, UnknownSceneLogsAnError) {
    LogCapture log;
    SceneManager::LoadScene("9.Nowhere");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene \"9.Nowhere\" is not registered"));
    // A failed load is logged but not announced, so listeners hear only of scenes that were really
    // loaded.
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(SceneManager::GetBuildIndexByName("9.Nowhere"), -1);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("1.Lobby"), 1);
}

// SetUp does not clear this one; the test that uses it does so itself.
std::vector<std::string> gOrder;
// Notes its callbacks and, from Awake, the scene loads it hears about.
struct Witness : Component {
    std::string tag;
    explicit Witness(std::string t) : tag(std::move(t)) {}
    void Awake() override {
        gOrder.push_back(tag + ".Awake");
        // Nothing removes this listener in OnDestroy, yet the expected trace has no "a hears B": a
        // component destroyed before the announcement is not called.
        SceneManager::sceneLoaded().AddListener(this, &Witness::Loaded);
    }
    void OnEnable() override { gOrder.push_back(tag + ".OnEnable"); }
    void Start() override { gOrder.push_back(tag + ".Start"); }
    void OnDisable() override { gOrder.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gOrder.push_back(tag + ".OnDestroy"); }
    void Loaded(Scene& s, LoadSceneMode) { gOrder.push_back(tag + " hears " + s.name()); }
};

TEST_F(SceneTest, SceneChangeOrder) {
    // The old scene goes (OnDisable, OnDestroy) before the new one wakes; the load is announced
    // after the new objects' Awake and OnEnable, so a listener added in Awake hears its own
    // scene, and before their Start. A kept object hears the load and nothing else.
    world.RegisterScene("A", [] { GameObject::Create("a")->AddComponent<Witness>("a"); });
    world.RegisterScene("B", [] { GameObject::Create("b")->AddComponent<Witness>("b"); });
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Witness>("k");
    Object::DontDestroyOnLoad(kept);
    SceneManager::LoadScene("A");
    Frames(2);  // loaded at the end of the first, started in the second
    // Drops the kept object's own Awake, OnEnable and Start and everything from loading A, so the
    // trace holds only the change from A to B.
    gOrder.clear();
    SceneManager::LoadScene("B");
    Frames(2);
    // k comes before b because it subscribed earlier, in an Awake that ran before B was loaded.
    EXPECT_EQ(gOrder, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable", "k hears B",
                                                "b hears B", "b.Start"}));
}

}  // namespace
