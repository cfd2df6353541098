// The order in which the engine calls components, and when objects appear and disappear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

using namespace Engine;
using Brannock::Testing::WorldTest;

namespace {

// Components append their callbacks to one shared log, and the tests compare it with the exact
// order expected for waking, starting, updating, disabling and destruction. Recorder is the usual
// source of entries; tests that need a callback to do something define a small component of their
// own. Take hands over the log and empties it, so each comparison covers only what happened since
// the one before. Other tests check copying, lookups, world teardown and the systems a world
// updates, mostly through object state instead of the log.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    // The tag starts each entry, which tells several recorders apart in one log, as with C.Awake
    // and L.Awake.
    explicit Recorder(std::string tag = "R") : tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { gCalls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        gCalls.push_back(tag_ + ".Update");
    }
    void LateUpdate() override { gCalls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public WorldTest {
protected:
    // The log is a global and outlives a test, so entries left by the one before must be cleared
    // out.
    void SetUp() override { gCalls.clear(); }
    // Calls recorded since the last Take().
    std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
};

using Calls = std::vector<std::string>;


TEST_F(LifecycleTest, ActiveObjectIsAwokenAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* go = Make("a");
    go->AddComponent<Recorder>();
    // Both calls come from within AddComponent; no frame has been stepped yet.
    EXPECT_EQ(Take(), (Calls{"R.Awake", "R.OnEnable"}));
    Frames(1);
    // Start waits for the first frame and runs right before Update there. The next frame has no
    // Start.
    EXPECT_EQ(Take(), (Calls{"R.Start", "R.Update", "R.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOfInactiveObjectWaitsForFirstActivation) {
    GameObject* go = Make("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frames(2);
    // Two whole frames pass without even Awake, since the object has not been active since the
    // component was added.
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"R.Awake", "R.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"R.OnDisable", "R.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, InactiveParentHoldsBackChildren) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c", parent->transform());
    // Must come before AddComponent: on an active child the recorder would be awoken at once.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch stays on; only the parent holds it back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (Calls{"R.Awake", "R.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject* go = Make("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    // Waking depends on the object being active, while OnEnable and Start also need the component
    // to be enabled.
    EXPECT_EQ(Take(), (Calls{"R.Awake"}));
    r->SetEnabled(true);
    Frames(1);
    // OnEnable comes from SetEnabled itself, and the rest from the frame after it.
    EXPECT_EQ(Take(), (Calls{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsTheNextFrame) {
    struct Spawner : Component {
        GameObject* spawned = nullptr;
        void Update() override {
            // Creates the child only once, so the second frame adds no further entries.
            if (spawned == nullptr) {
                spawned = GameObject::Create("child");
                spawned->AddComponent<Recorder>("C");
            }
        }
    };
    auto* s = Make("spawner")->AddComponent<Spawner>();
    Frames(1);
    // The new component is awoken inside the spawner's Update but gets neither Start nor
    // LateUpdate in that frame.
    EXPECT_EQ(Take(), (Calls{"C.Awake", "C.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"C.Start", "C.Update", "C.LateUpdate"}));
    EXPECT_NE(s->spawned, nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = Make("victim");
    go->AddComponent<Recorder>();
    // A Ref reads as null once its object is gone, whereas the plain pointer go would dangle after
    // the frame.
    Ref<GameObject> ref(go);
    // Discards the Awake and OnEnable entries, so that the list below holds only the frame's own
    // calls.
    Take();
    struct Killer : Component {
        GameObject* target = nullptr;
        void Update() override { Object::Destroy(target); }
    };
    Make("killer")->AddComponent<Killer>()->target = go;
    Frames(1);
    // It still ran this frame (it was updated before the killer), then went at the frame's end.
    EXPECT_EQ(Take(), (Calls{"R.Start", "R.Update", "R.OnDisable", "R.OnDestroy"}));
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c", parent->transform());
    child->AddComponent<Recorder>("C");
    Ref<GameObject> childRef(child);
    Take();
    Object::Destroy(parent);
    EXPECT_NE(childRef, nullptr);  // still there until the frame ends
    Frames(1);
    EXPECT_EQ(childRef, nullptr);
    // The child gets the full farewell although Destroy named only its parent.
    EXPECT_EQ(Take(), (Calls{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(world.objectCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = Make("a");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_NE(ref, nullptr);
    // Makes 31 frames, about 0.517 s. Going one past the exact 30 keeps the check clear of
    // rounding in the summed time.
    Frames(2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = Make("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Object::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // hidden from lookups at once
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"R.OnDisable", "R.OnDestroy"}));
    // Only the component went; the object is still found under its name.
    EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(LifecycleTest, TemplateComponentsFindEachOtherInAwake) {
    struct Partner : Component {};
    struct Seeker : Component {
        Partner* found = nullptr;
        // Looks for the partner just once, so it must not run before the template's function has
        // added both components.
        void Awake() override { found = GetComponent<Partner>(); }
    };
    world.RegisterTemplate({"Pair", [](Transform* parent) {
                                GameObject* go = GameObject::Create("Pair", parent);
                                // On an ordinary active object this line would wake the Seeker at
                                // once, with no partner to find. Instantiate has to hold Awake
                                // back until the whole object is built.
                                go->AddComponent<Seeker>();  // added before its partner
                                go->AddComponent<Partner>();
                                return go;
                            }});
    GameObject* a = Instantiate("Pair");
    GameObject* b = Instantiate("Pair");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Each copy's Seeker found the Partner on its own object, not the one on the other copy.
    EXPECT_EQ(a->GetComponent<Seeker>()->found, a->GetComponent<Partner>());
    EXPECT_EQ(b->GetComponent<Seeker>()->found, b->GetComponent<Partner>());
}

TEST_F(LifecycleTest, UnknownTemplateIsAnErrorNotACrash) {
    // Has to exist before the failing call in order to catch its message.
    LogCapture log;
    EXPECT_EQ(Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown object template \"Nope\""));
}

TEST_F(LifecycleTest, CopyOfAnObjectIsIndependent) {
    struct Health : Component {
        int hp = 10;
        // Instantiate copies an existing object's components through Clone; CloneAs carries the
        // field values over, which is how hp = 42 reaches the copy.
        std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
    };
    GameObject* original = Make("orig");
    original->SetTag("Player");
    original->AddComponent<Health>()->hp = 42;
    Make("child", original->transform())->transform()->SetLocalPosition({1, 2, 3});
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->tag(), "Player");
    ASSERT_NE(copy->GetComponent<Health>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Health>()->hp, 42);
    copy->GetComponent<Health>()->hp = 1;
    // Writing 1 into the copy leaves the original at 42, so the two share no component.
    EXPECT_EQ(original->GetComponent<Health>()->hp, 42);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    // Children come along too and keep their local positions.
    EXPECT_EQ(copy->transform()->GetChild(0)->localPosition(), Vector3(1, 2, 3));
}

// A popup copied from its template: the presenter's references to the popup's own parts must
// lead to the copy's parts, never to the template's; references outside the tree stay as they are.
TEST_F(LifecycleTest, ReferencesInsideACopiedTreeLeadToTheCopy) {
    struct Label : Component {
        std::string text;
        std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
    };
    // Holds one reference of each kind that copying has to deal with: down the tree, to its root,
    // outside it, inside a list, and a plain pointer.
    struct Presenter : Component {
        Ref<Label> title;                  // a component further down the tree
        Ref<GameObject> closeButton;       // an object of the tree
        Ref<Transform> self;               // the tree's own root
        Ref<GameObject> canvas;            // outside the tree
        std::vector<Ref<Label>> lines;     // held in a list
        Label* raw = nullptr;              // plain pointers are copied as they are
        std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
    };
    GameObject* canvas = Make("Canvas");
    GameObject* popup = Make("Popup");
    GameObject* title = Make("Title", popup->transform());
    GameObject* close = Make("Close", popup->transform());
    GameObject* body = Make("Body", popup->transform());
    auto* presenter = popup->AddComponent<Presenter>();
    presenter->title = title->AddComponent<Label>();
    presenter->closeButton = close;
    presenter->self = popup->transform();
    presenter->canvas = canvas;
    // The three lines share one name, so the checks below tell them apart by their index under
    // Body.
    for (int i = 0; i < 3; ++i) presenter->lines.emplace_back(Make("Line", body->transform())->AddComponent<Label>());
    presenter->raw = presenter->title.get();

    // The copy is placed under the canvas, but the canvas is not part of the tree being copied, so
    // the reference to it must stay as it was.
    GameObject* copy = Instantiate(*popup, canvas->transform());
    const Presenter* p = copy->GetComponent<Presenter>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title.get(), copy->transform()->Find("Title")->gameObject()->GetComponent<Label>());
    EXPECT_EQ(p->closeButton.get(), copy->transform()->Find("Close")->gameObject());
    EXPECT_EQ(p->self.get(), copy->transform());
    EXPECT_EQ(p->canvas.get(), canvas);
    ASSERT_EQ(p->lines.size(), 3u);
    const Transform* copiedBody = copy->transform()->Find("Body");
    for (int i = 0; i < 3; ++i) {
        // Entry i must lead to child i of the copied Body, which also shows that the order of
        // children was kept.
        EXPECT_EQ(p->lines[static_cast<std::size_t>(i)].get(), copiedBody->GetChild(i)->gameObject()->GetComponent<Label>()) << i;
    }
    // The plain pointer still leads to the template's label, unlike title beside it. A component
    // that should follow its copy needs a Ref.
    EXPECT_EQ(p->raw, presenter->title.get());
    // The template keeps its own references.
    EXPECT_EQ(presenter->title.get(), title->GetComponent<Label>());
    EXPECT_EQ(presenter->closeButton.get(), close);

    // A Ref copied outside any copying is left alone, and a copy of a copy leads to its own parts.
    const Ref<Label> kept = presenter->title;
    EXPECT_EQ(kept.get(), title->GetComponent<Label>());
    GameObject* second = Instantiate(*copy);
    // References must be led on again from the first copy to the second; otherwise this button
    // would belong to the first.
    EXPECT_EQ(second->GetComponent<Presenter>()->closeButton.get(), second->transform()->Find("Close")->gameObject());
}

TEST_F(LifecycleTest, LookupsByTypeNameAndTag) {
    // Not a Component itself, so finding it shows that lookups also work by an interface that the
    // component implements.
    struct IThing {
        virtual ~IThing() = default;
    };
    struct Thing : Component, IThing {};
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    GameObject* leaf = Make("leaf", mid->transform());
    auto* thing = leaf->AddComponent<Thing>();
    leaf->SetTag("MainCamera");
    EXPECT_EQ(root->GetComponentInChildren<IThing>(), thing);
    // The search upwards begins with the object itself. From mid it finds nothing, as the Thing
    // sits below.
    EXPECT_EQ(leaf->GetComponentInParent<Thing>(), thing);
    EXPECT_EQ(mid->GetComponentInParent<Thing>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Thing>(), thing);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), leaf);
    EXPECT_EQ(GameObject::Find("mid"), mid);
    // Switching off the middle object hides leaf as well, although leaf's own switch is still on.
    mid->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Thing>(), nullptr);
    // Passing true includes inactive objects; without it the same lookup has just returned null.
    EXPECT_EQ(FindObjectOfType<Thing>(true), thing);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Thing>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Thing>(true), thing);
}

TEST_F(LifecycleTest, CopyMadeInAwakeIsAwokenBeforeItReturnsAndInterruptsNothing) {
    // A component that makes a copy while waking must get its Awake finished before its own
    // OnEnable, and the copy must be awake when Instantiate returns.
    struct Maker : Component {
        void Awake() override {
            // The two entries bracket the nested Instantiate, so the log shows whether the copy's
            // calls fall inside it.
            gCalls.push_back("M.Awake");
            (void)Instantiate("Leaf");
            gCalls.push_back("M.Awake done");
        }
        void OnEnable() override { gCalls.push_back("M.OnEnable"); }
    };
    world.RegisterTemplate({"Leaf", [](Transform* parent) {
                                GameObject* go = GameObject::Create("Leaf", parent);
                                go->AddComponent<Recorder>("L");
                                return go;
                            }});
    world.RegisterTemplate({"Pair", [](Transform* parent) {
                                GameObject* go = GameObject::Create("Pair", parent);
                                go->AddComponent<Maker>();
                                // Other is made beside Pair and not under it, yet it has to be
                                // woken by the same Instantiate call.
                                GameObject::Create("Other", parent)->AddComponent<Recorder>("O");
                                return go;
                            }});
    ASSERT_NE(Instantiate("Pair"), nullptr);
    // L is fully awake before M.Awake ends, while O, which was already waiting, does not slip in
    // until M has had its OnEnable.
    EXPECT_EQ(Take(), (Calls{"M.Awake", "L.Awake", "L.OnEnable", "M.Awake done", "M.OnEnable", "O.Awake", "O.OnEnable"}));
}

TEST_F(LifecycleTest, HierarchyChangesStateBeforeAnyCallbackRuns) {
    struct Child : Component {
        int ticks = 0;
        // Endless by design: it ends only when something stops it, which the deactivation at the
        // end of the test does.
        Routine Tick() {
            while (true) {
                ++ticks;
                co_await Wait::NextFrame();
            }
        }
    };
    struct Parent : Component {
        bool childActiveOnEnable = false;
        // Starts at true, so reading false later proves that OnDisable ran and saw the child
        // already inactive.
        bool childActiveOnDisable = true;
        RoutineHandle started;
        void OnEnable() override {
            // This lookup passes over inactive objects, so finding the child means it already
            // counts as active while its parent's OnEnable runs.
            Child* c = GetComponentInChildren<Child>();
            childActiveOnEnable = c != nullptr;
            if (c != nullptr) started = c->StartCoroutine(c->Tick());
        }
        void OnDisable() override { childActiveOnDisable = transform()->GetChild(0)->gameObject()->activeInHierarchy(); }
    };
    GameObject* root = Make("root");
    GameObject* mid = Make("mid", root->transform());
    auto* child = Make("child", mid->transform())->AddComponent<Child>();
    // The root is switched off before Parent is added, so its OnEnable waits for the reactivation
    // that the test is about.
    root->SetActive(false);
    auto* parent = mid->AddComponent<Parent>();

    root->SetActive(true);
    EXPECT_TRUE(parent->childActiveOnEnable);
    EXPECT_TRUE(world.IsRoutineRunning(parent->started));  // started on the child from the parent's OnEnable
    Frames(2);
    // One tick came at once from StartCoroutine and one from each of the two frames.
    EXPECT_EQ(child->ticks, 3);

    root->SetActive(false);
    EXPECT_FALSE(parent->childActiveOnDisable);
    // Switching off the root also stops the routine running on the child.
    EXPECT_FALSE(world.IsRoutineRunning(parent->started));
}

TEST_F(LifecycleTest, CallbackThatDeactivatesDuringActivationStopsTheRest) {
    // The first child switches its parent off again from its OnEnable: the second child never
    // hears OnEnable, and the first hears OnDisable.
    struct Switcher : Component {
        GameObject* target = nullptr;
        void OnEnable() override {
            gCalls.push_back("S.OnEnable");
            // Reverses the activation from inside it: this runs during root's SetActive(true),
            // before b has been reached.
            target->SetActive(false);
        }
        void OnDisable() override { gCalls.push_back("S.OnDisable"); }
    };
    GameObject* root = Make("root");
    GameObject* a = Make("a", root->transform());
    GameObject* b = Make("b", root->transform());
    // Off before the components are added, so neither wakes until the SetActive(true) below.
    root->SetActive(false);
    a->AddComponent<Switcher>()->target = root;
    b->AddComponent<Recorder>("B");
    Take();
    root->SetActive(true);
    // No entry from B at all, not even Awake, as the root was off again before its turn.
    EXPECT_EQ(Take(), (Calls{"S.OnEnable", "S.OnDisable"}));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
}

TEST(WorldTeardownTest, QuittingCallsOnDisableAndOnDestroy) {
    gCalls.clear();
    {
        // Lives only in this inner block, so its destruction at the closing brace makes the calls
        // checked afterwards.
        World w;
        GameObject* kept = w.CreateGameObject("kept");
        kept->AddComponent<Recorder>("K");
        Object::DontDestroyOnLoad(kept);
        w.CreateGameObject("scene")->AddComponent<Recorder>("S");
        gCalls.clear();
    }
    // The scene's object goes first, although the kept one was created before it.
    EXPECT_EQ(gCalls, (Calls{"S.OnDisable", "S.OnDestroy", "K.OnDisable", "K.OnDestroy"}));
}


// A system that, on its first update, runs `onFirstUpdate` (adding or removing systems).
class CountingSystem : public IWorldSystem {
public:
    int updates = 0;
    std::function<void()> onFirstUpdate;
    void Update(float, float) override {
        // The count is raised before the test, so the callback runs in the first update only.
        // Setting updates back to 0 arms it again.
        if (++updates == 1 && onFirstUpdate) onFirstUpdate();
    }
};


TEST_F(WorldTest, SystemsAddedOrRemovedDuringAPassChangeOnlyLaterPasses) {
    CountingSystem first, second, late, early;
    world.AddSystem(&first, 0);
    world.AddSystem(&second, 10);
    // During the first pass: a system joins before and one after the running one, and the next
    // one in line leaves.
    first.onFirstUpdate = [&] {
        world.AddSystem(&early, -5);
        world.AddSystem(&late, 20);
        world.RemoveSystem(&second);
    };
    // The lists of calls to come are changed while first is updating. The leaver is skipped at
    // once, but late has to wait, even though its place in the order is still ahead.
    Frames(1);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 0);
    EXPECT_EQ(early.updates, 0);
    EXPECT_EQ(late.updates, 0);
    Frames(2);
    // One pass plus two makes 3 for first, while the two that joined in the first pass have had
    // only the later two.
    EXPECT_EQ(first.updates, 3);
    EXPECT_EQ(second.updates, 0);
    EXPECT_EQ(early.updates, 2);
    EXPECT_EQ(late.updates, 2);

    // Joining and leaving within one pass leaves nothing behind.
    CountingSystem passing;
    early.onFirstUpdate = nullptr;
    // Arms the callback set on the next line, since late has already had its first update.
    late.updates = 0;
    late.onFirstUpdate = [&] {
        world.AddSystem(&passing);
        world.RemoveSystem(&passing);
    };
    Frames(2);
    // Added and removed within one update, it is not called in that pass or in the next.
    EXPECT_EQ(passing.updates, 0);
    // The world was handed pointers to these local objects, so they are removed before they go out
    // of scope. The second one left during the first pass.
    world.RemoveSystem(&first);
    world.RemoveSystem(&early);
    world.RemoveSystem(&late);
}

// Lookups by name and tag answer as a walk over every object would: the first live, active one
// in the world's order, after renames, re-tags, deactivation and destruction (which reorders).
TEST_F(LifecycleTest, FindByNameOrTagFollowsRenamesRetagsAndDestruction) {
    GameObject* a = Make("door");
    GameObject* b = Make("door");
    GameObject* c = Make("window");
    EXPECT_EQ(GameObject::Find("door"), a);
    a->SetActive(false);
    // With the first door inactive, the next active one in order answers.
    EXPECT_EQ(GameObject::Find("door"), b);
    a->SetActive(true);
    c->SetName("door");
    b->SetName("gate");
    EXPECT_EQ(GameObject::Find("gate"), b);
    EXPECT_EQ(GameObject::Find("window"), nullptr);
    Object::Destroy(a);
    // b is now called gate, so once a is marked for destruction only c still answers to this name.
    EXPECT_EQ(GameObject::Find("door"), c) << "one being destroyed is not found";
    Frames(1);
    EXPECT_EQ(GameObject::Find("door"), c);

    // The last object fills the destroyed one's place: the order is the world's, not creation's.
    GameObject* d = Make("door");
    GameObject* e = Make("spare");
    Object::Destroy(b);
    Frames(1);
    const auto& objects = World::Current().objects();
    // Gives an object's position in the world's own list, which decides between two objects with
    // the same name.
    const auto at = [&](const GameObject* o) {
        return std::find_if(objects.begin(), objects.end(), [o](const auto& p) { return p.get() == o; }) - objects.begin();
    };
    // The expected door is worked out from the list, not assumed. With c, b, d, e in the list,
    // taking out b moves e into its place and leaves c ahead of d.
    EXPECT_EQ(GameObject::Find("door"), at(c) < at(d) ? c : d);
    EXPECT_EQ(GameObject::Find("spare"), e);

    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    d->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), d);
    d->SetTag("DeadPlayer");
    // DeadPlayer contains Player, so this also shows that tags are compared whole, and that the
    // old tag was forgotten.
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("DeadPlayer"), d);
}
}  // namespace
