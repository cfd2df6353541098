/*
 * Runs a world of game objects one frame at a time: it owns them, wakes, starts, calls and
 * destroys their components, and drives routines, delayed calls, scene loads and outside systems
 * around them. Step fixes the order of all this within a frame. Trees are built between
 * BeginConstruction and EndConstruction, so newly queued components wake when the whole tree
 * stands. Destroy marks and queues; ProcessDestroys later runs the callbacks and parks objects in
 * the graveyard, which is emptied once the frame lists have dropped their components. Callbacks
 * may change nearly any list here, so lists are walked by index or changed after the pass.
 */
#include "platform/runtime/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <string>

#include "platform/log/log.h"

namespace Engine {

namespace {
// One pointer for the whole process. Each World puts itself here on construction and remembers the
// one before it in previous_, so worlds destroyed in reverse order hand the place back correctly.
World* gCurrent = nullptr;

// Timed waits, delayed calls and delayed destructions count as due this close to their moment:
// a period given as a float (0.1f is a shade over 0.1) or summed from frame times must not cost
// a whole extra frame. Far below any frame time.
constexpr double kWaitSlack = 1e-5;
}  // namespace

// The mutex guards `actions`. `any` is a cheap hint that lets Step skip the lock on frames where
// nothing was posted.
struct World::PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    std::atomic<bool> any{false};
};

World::World() : previous_(gCurrent), posted_(std::make_unique<PostQueue>()) {
    gCurrent = this;
    persistentScene_.name_ = "DontDestroyOnLoad";
    persistentScene_.buildIndex_ = -1;
    persistentScene_.loaded_ = true;
    // An empty scene stands in until the first load, because Register adds every object without a
    // parent to the roots of activeScene_.
    activeSceneOwned_ = std::make_unique<Scene>();
    activeSceneOwned_->name_ = "Untitled";
    activeSceneOwned_->loaded_ = true;
    activeScene_ = activeSceneOwned_.get();
    behaviours_.reserve(1024);
    running_.reserve(1024);
    // A death schedules the body's departure: a horde keeps a few hundred calls waiting.
    invokes_.reserve(256);
    activeSlots_.reserve(1024);
}

World::~World() {
    // Release routines first: their frames may refer to components. Each slot is closed as it
    // goes, so a component that stops its routine in OnDisable below does not free it twice.
    for (auto* list : {&activeSlots_, &startedDuringPass_}) {
        for (RoutineSlot* s : *list) {
            if (!s->finished && s->root) FinishSlot(*s);
        }
    }
    activeSlots_.clear();
    startedDuringPass_.clear();
    World* restore = previous_;
    gCurrent = this;  // objects being torn down may still ask for the current world
    // Quitting: every object hears OnDisable and OnDestroy, as on a scene unload.
    for (Scene* scene : {activeScene_, &persistentScene_}) {
        // Walks a copy, since DestroyNow takes each root out of scene->roots_. All roots are
        // marked before the first callback runs, so no callback mistakes a neighbour for one that
        // will stay.
        std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* r : roots) MarkDestroying(*r);
        for (GameObject* r : roots) DestroyNow(*r);
    }
    // DestroyNow only moved the objects here; this frees them. The frame lists still hold pointers
    // to their components, so no pass may run after this point.
    graveyard_.clear();
    objects_.clear();
    byName_.clear();
    byTag_.clear();
    // Newest first; a service made while another is torn down goes with the rest at the end.
    const std::vector<std::type_index> order = std::move(serviceOrder_);
    serviceOrder_.clear();
    for (auto it = order.rbegin(); it != order.rend(); ++it) services_.erase(*it);
    services_.clear();
    gCurrent = (restore != nullptr) ? restore : nullptr;
}

// Requires a living world. Code that may run without one asks CurrentOrNull instead.
World& World::Current() {
    assert(gCurrent != nullptr && "no World exists");
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

// Leaves previous_ alone, so the destructor still goes back to the world that was current when
// this one was constructed.
void World::MakeCurrent() { gCurrent = this; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* raw = obj.get();
    Register(std::move(obj), parent);
    return raw;
}

// Takes ownership, files the object under its name and tag, and links it to its parent or to the
// active scene's roots. worldIndex_ must keep matching the object's place in objects_, because
// DestroyNow uses it to find the owner without a search.
void World::Register(std::unique_ptr<GameObject> obj, Transform* parent) {
    GameObject& o = *obj;
    o.world_ = this;
    o.worldIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    IndexAdd(byName_, o.name_, o);
    IndexAdd(byTag_, o.tag_, o);
    if (parent != nullptr) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.scene_ = parent->gameObject()->scene_;
        // Activity is inherited: an object switched on itself but placed under an inactive parent
        // starts inactive in the hierarchy.
        o.activeInHierarchy_ = o.activeSelf_ && parent->gameObject()->activeInHierarchy_;
    } else {
        o.scene_ = activeScene_;
        activeScene_->roots_.push_back(&o);
        o.activeInHierarchy_ = o.activeSelf_;
    }
}

void World::IndexAdd(ObjectIndex& index, const std::string& key, GameObject& obj) {
    auto it = index.find(key);
    if (it == index.end()) it = index.emplace(key, std::vector<GameObject*>{}).first;
    it->second.push_back(&obj);
}

void World::IndexRemove(ObjectIndex& index, const std::string& key, GameObject& obj) {
    const auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, &obj);
    // Kept when empty: the names of pooled and respawned objects come back.
}

// Picks the live, active object with the lowest worldIndex_, whatever the order in the bucket.
// Lowest does not mean oldest: with matches at 2, 5 and 9, and 9 the last object, destroying the
// one at 2 moves the last into its place, and it now wins over 5.
GameObject* World::IndexFirst(const ObjectIndex& index, std::string_view key) {
    const auto it = index.find(key);
    if (it == index.end()) return nullptr;
    GameObject* first = nullptr;
    for (GameObject* o : it->second) {
        if (o->IsDestroying() || !o->activeInHierarchy_) continue;
        if (first == nullptr || o->worldIndex_ < first->worldIndex_) first = o;
    }
    return first;
}

GameObject* World::FindByName(std::string_view name) const { return IndexFirst(byName_, name); }
GameObject* World::FindByTag(std::string_view tag) const { return IndexFirst(byTag_, tag); }

// Called once name_ already holds the new name; `before` must be the key the object was filed
// under, or its old entry stays in the index.
void World::Renamed(GameObject& obj, const std::string& before) {
    IndexRemove(byName_, before, obj);
    IndexAdd(byName_, obj.name_, obj);
}

void World::Retagged(GameObject& obj, const std::string& before) {
    IndexRemove(byTag_, before, obj);
    IndexAdd(byTag_, obj.tag_, obj);
}

// An object without a scene joins the active one. There is no check for an entry already present,
// so pair this with RemoveRoot.
void World::AddRoot(GameObject& obj) {
    if (obj.scene_ == nullptr) obj.scene_ = activeScene_;
    obj.scene_->roots_.push_back(&obj);
}

void World::RemoveRoot(GameObject& obj) {
    if (obj.scene_ != nullptr) std::erase(obj.scene_->roots_, &obj);
}

void World::SetSceneRecursive(GameObject& obj, Scene* scene) {
    obj.scene_ = scene;
    for (Transform* c : obj.transform_.children_) SetSceneRecursive(*c->gameObject(), scene);
}

// Only the outermost level records a mark, the queue length at that moment. Nested constructions
// add to the same batch, which wakes when the outermost one ends.
void World::BeginConstruction() {
    if (constructionDepth_++ == 0) constructionMarks_.push_back(awakeQueue_.size());
}

void World::EndConstruction() {
    assert(constructionDepth_ > 0);
    // The depth is back at zero before WakeQueued runs, so an Awake that builds something opens a
    // construction with a mark of its own. With three entries queued, a copy of two components
    // made by the first Awake has mark 3, wakes entries 3 and 4, cuts the queue to 3, and the
    // outer loop goes on with entry 1.
    if (--constructionDepth_ > 0) return;
    const std::size_t from = constructionMarks_.back();
    constructionMarks_.pop_back();
    WakeQueued(from);
}

void World::WakeQueued(std::size_t from) {
    // Wake in creation order. An Awake that builds a copy wakes the copy in a nested call, which
    // handles only the entries after its own mark, so no Awake is interrupted by an OnEnable of
    // its own component or by the waking of unrelated objects.
    for (std::size_t i = from; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i];
        // Entries may have been blanked by a destruction. Components on inactive objects are
        // passed over without being marked awoken, so EnableHierarchy can still wake them when the
        // object is activated.
        if (c == nullptr || c->IsDestroying() || c->gameObject_ == nullptr || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Asked again because Awake itself may have disabled the component, destroyed it or
        // deactivated its object.
        if (c->enabled_ && !c->IsDestroying() && c->gameObject_->activeInHierarchy_) EnableComponent(*c);
    }
    awakeQueue_.resize(from);
}

void World::OnComponentAdded(Component& c) {
    behaviours_.push_back(&c);
    // A rising number that is not handed out twice. Run keeps running_ sorted by it, so components
    // get their frame calls in the order they were added, even after leaving the list and coming
    // back.
    c.order_ = ++nextOrder_;
    c.inBehaviourList_ = true;
    // Nothing wakes on an inactive object; activating the hierarchy does it later.
    if (!c.gameObject_->activeInHierarchy_) return;
    if (constructionDepth_ > 0) {
        awakeQueue_.push_back(&c);
        return;
    }
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.IsDestroying() && c.gameObject_->activeInHierarchy_) EnableComponent(c);
}

// Brings a component as far as it can go: Awake, OnEnable, then the queue for Start. Each step has
// its own flag, so calling this again repeats nothing. Frame calls begin only after Start, when
// RunPendingStarts hands the component to Run.
void World::EnableComponent(Component& c) {
    if (!c.awoken_) {
        if (constructionDepth_ > 0) {
            awakeQueue_.push_back(&c);
            return;
        }
        c.awoken_ = true;
        c.Awake();
        // Awake may have switched the component or its object off, and then OnEnable must not
        // follow.
        if (!c.enabled_ || c.IsDestroying() || !c.gameObject_->activeInHierarchy_) return;
    }
    if (!c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && !c.inStartQueue_) {
        c.inStartQueue_ = true;
        pendingStarts_.push_back(&c);
    }
    // A started component woken again (a pooled copy handed out) rejoins the frame calls.
    if (c.started_) Run(c);
}

void World::DisableComponent(Component& c) {
    // The entry in running_ is not erased here, since a pass may be walking the list. The next
    // ForEachRunning compacts it first, and until then the pass skips the component by its state.
    runningStale_ = true;
    if (c.onEnableCalled_) {
        // Cleared before the call, so a disable triggered from inside OnDisable does not call it a
        // second time.
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

// Puts a started component into running_ at the place its order_ gives it. One that lacks every
// frame call is left out, as it would only be skipped in each pass.
void World::Run(Component& c) {
    if (c.inRunList_ || !c.started_ || c.lackedFrameCalls_ == Component::kEveryFrameCall) return;
    c.inRunList_ = true;
    // With orders 3, 7 and 9 in the list, one with order 8 goes in at index 2.
    const auto at = std::upper_bound(running_.begin(), running_.end(), c.order_,
                                     [](std::uint64_t order, const Component* e) { return order < e->order_; });
    const auto index = static_cast<std::size_t>(at - running_.begin());
    running_.insert(at, &c);
    // One joining behind the pass in progress keeps the pass on the entry it was at; one ahead of
    // it is called in this pass, as it would have been had it never left.
    if (inRunPass_ && index <= runCursor_) ++runCursor_;
}

void World::CompactRunning() {
    runningStale_ = false;
    std::erase_if(running_, [](Component* c) {
        if (!c->IsDestroying() && c->isActiveAndEnabled() && c->lackedFrameCalls_ != Component::kEveryFrameCall) {
            return false;
        }
        // Must go together with the removal: Run refuses a component whose flag is still set, so
        // it could not rejoin when enabled again.
        c->inRunList_ = false;
        return true;
    });
}

// Calls `call` on the live components that have the given frame call, in order_ order. A set bit
// in lackedFrameCalls_ means the component does not have that call. The cursor is a member so that
// Run can shift it, which allows for one pass at a time. Compacting happens before the walk and
// not during it, so positions hold.
template <class Fn>
void World::ForEachRunning(std::uint8_t frameCall, Fn&& call) {
    if (runningStale_) CompactRunning();
    inRunPass_ = true;
    for (runCursor_ = 0; runCursor_ < running_.size(); ++runCursor_) {
        Component* c = running_[runCursor_];
        if ((c->lackedFrameCalls_ & frameCall) != 0) continue;
        // isActiveAndEnabled() spelled out: this runs for every live component several times a frame.
        if (c->enabled_ && !c->IsDestroying() && c->gameObject_ != nullptr && c->gameObject_->activeInHierarchy_) {
            call(*c);
            // One with no frame call of its own leaves the list at the next pass.
            if (c->lackedFrameCalls_ == Component::kEveryFrameCall) runningStale_ = true;
        }
    }
    inRunPass_ = false;
}

// Changes only the flags and runs no callbacks. A child switched off itself keeps its state, and
// its branch is not entered: under a parent turned off, a child that was on becomes inactive, and
// one already off is not touched.
void World::MarkActiveInHierarchy(GameObject& obj, bool active) {
    obj.activeInHierarchy_ = active;
    for (Transform* t : obj.transform_.children_) {
        GameObject& child = *t->gameObject();
        if (child.activeSelf_ && child.activeInHierarchy_ != active) MarkActiveInHierarchy(child, active);
    }
}

// The whole hierarchy changes state first, then the callbacks run: an OnEnable that looks for
// (or starts a routine on) a child finds it active, an OnDisable finds it inactive.
void World::ActivateHierarchy(GameObject& obj) {
    MarkActiveInHierarchy(obj, true);
    EnableHierarchy(obj);
}

void World::DeactivateHierarchy(GameObject& obj) {
    MarkActiveInHierarchy(obj, false);
    DisableHierarchy(obj);
}

// Enables the components of the object first, then goes down into the children that are active.
// The active flag is read again before each step, because any callback may turn the object off.
void World::EnableHierarchy(GameObject& obj) {
    // Index loops: a component's OnEnable may add components or children.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (!obj.activeInHierarchy_) return;  // deactivated again by a callback
        if (c.enabled_ && !c.IsDestroying()) EnableComponent(c);
        else if (!c.awoken_ && !c.IsDestroying()) {
            // A disabled component is still awoken when its object first becomes active.
            if (constructionDepth_ > 0) {
                // WakeQueued gives it Awake and, as it is still disabled, stops short of OnEnable.
                awakeQueue_.push_back(&c);
            } else {
                c.awoken_ = true;
                c.Awake();
            }
        }
    }
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i) {
        if (!obj.activeInHierarchy_) return;
        GameObject& child = *obj.transform_.children_[i]->gameObject();
        if (child.activeInHierarchy_) EnableHierarchy(child);  // repeats are harmless: each call is guarded
    }
}

void World::DisableHierarchy(GameObject& obj) {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        if (obj.activeInHierarchy_) return;  // activated again by a callback, which enabled what it needed
        Component& c = *obj.components_[i];
        // Routines go before OnDisable runs. One that is on the stack at this moment, such as a
        // routine deactivating its own object, runs on to its next suspension and is released
        // there.
        StopAllRoutines(c);
        DisableComponent(c);
    }
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i) {
        if (obj.activeInHierarchy_) return;
        GameObject& child = *obj.transform_.children_[i]->gameObject();
        if (child.activeSelf_ && !child.activeInHierarchy_) DisableHierarchy(child);
    }
}

// ---------------------------------------------------------------- templates

void World::RegisterTemplate(ObjectTemplate t) {
    // The same name replaces the entry in place, so there is one template per name and a pointer
    // from FindTemplate to that entry shows the new content.
    for (auto& existing : templates_) {
        if (existing.name == t.name) {
            existing = std::move(t);
            return;
        }
    }
    templates_.push_back(std::move(t));
}

const ObjectTemplate* World::FindTemplate(std::string_view name) const {
    for (const auto& t : templates_) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// Gives nullptr for an unknown name after logging it, so callers with names from data have to
// check the result.
GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    const ObjectTemplate* t = FindTemplate(templateName);
    if (t == nullptr) {
        Debug::LogError("unknown object template \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    return Instantiate(*t, parent);
}

GameObject* World::Instantiate(const ObjectTemplate& t, Transform* parent) {
    BeginConstruction();
    GameObject* root = t.build(parent);
    EndConstruction();
    return root;
}

GameObject* World::Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
    BeginConstruction();
    GameObject* root = t.build(parent);
    // Set in world space, and before EndConstruction, so Awake and OnEnable already see the final
    // placement.
    if (root != nullptr) root->transform()->SetPositionAndRotation(position, rotation);
    EndConstruction();
    return root;
}

namespace {

// The copy log of one Instantiate: original-to-copy pairs, and the Refs copied meanwhile.
class TreeCopy final : public detail::CopyMap, public detail::RefCopyLog {
public:
    // Takes the place of the current log and remembers the old one, so a copy made in the middle
    // of another gets its own log and the outer one resumes afterwards.
    TreeCopy() : outer_(detail::tRefCopyLog) { detail::tRefCopyLog = this; }
    ~TreeCopy() override { detail::tRefCopyLog = outer_; }
    TreeCopy(const TreeCopy&) = delete;
    TreeCopy& operator=(const TreeCopy&) = delete;

    void Pair(const Object& original, Object& copy) { pairs_.emplace_back(&original, &copy); }
    void Note(void* ref, Repoint repoint) override { refs_.push_back({ref, repoint}); }
    // Entries hold the address of the Ref itself. One that goes away before RepointAll has to be
    // dropped here, or repoint would be handed a dead address.
    void Forget(void* ref) override {
        std::erase_if(refs_, [ref](const Noted& n) { return n.ref == ref; });
    }
    // A binary search, valid only after RepointAll has sorted the pairs. nullptr means the object
    // has no copy: it lies outside the tree, or was left out by CloneTree.
    [[nodiscard]] Object* CopyOf(const Object* original) const override {
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                         [](const auto& pair, const Object* o) { return pair.first < o; });
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }
    // Stops noting, then turns every surviving Ref that points into the original tree.
    void RepointAll() {
        // Comes first because a Ref copied while repointing would otherwise be noted and grow
        // refs_ under the loop below.
        detail::tRefCopyLog = outer_;
        std::sort(pairs_.begin(), pairs_.end());
        for (const Noted& n : refs_) n.repoint(n.ref, *this);
        refs_.clear();
    }

private:
    struct Noted {
        void* ref;
        detail::RefCopyLog::Repoint repoint;
    };
    detail::RefCopyLog* outer_;
    std::vector<std::pair<const Object*, Object*>> pairs_;
    std::vector<Noted> refs_;
};

// The copy under way on this thread, or null. CloneTree records its pairs here, which saves
// passing the log through every level of the recursion.
thread_local TreeCopy* tTreeCopy = nullptr;

}  // namespace

// Copies one object with its local placement and components, then calls itself for each child with
// the new transform as parent. It neither fixes references nor wakes anything on purpose:
// Instantiate does the first, and its construction bracket defers the second.
GameObject* World::CloneTree(const GameObject& original, Transform* parent) {
    GameObject* copy = CreateGameObject(original.name(), parent);
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    Transform* t = copy->transform();
    t->SetLocalPosition(original.transform()->localPosition());
    t->SetLocalRotation(original.transform()->localRotation());
    t->SetLocalScale(original.transform()->localScale());
    // Done while the copy has none of the cloned components yet, so they do not hear of this
    // change.
    copy->SetActive(original.activeSelf());
    if (tTreeCopy != nullptr) {
        tTreeCopy->Pair(original, *copy);
        // The object and its transform are separate pairs, since a Ref may point at either.
        tTreeCopy->Pair(*original.transform(), *copy->transform());
    }
    for (const auto& c : original.components()) {
        if (c->IsDestroying()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        if (clone == nullptr) {
            Debug::LogWarning("a component of \"" + original.name() + "\" cannot be copied and was left out");
            continue;
        }
        if (tTreeCopy != nullptr) tTreeCopy->Pair(*c, *clone);
        copy->Attach(std::move(clone));
    }
    for (Transform* child : original.transform()->children()) CloneTree(*child->gameObject(), t);
    return copy;
}


GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    BeginConstruction();
    GameObject* root = nullptr;
    {
        // The block closes before EndConstruction, so every Awake runs with the log and tTreeCopy
        // as they were before this call, and a copy made there starts clean.
        TreeCopy copy;
        TreeCopy* outer = tTreeCopy;
        tTreeCopy = &copy;
        root = CloneTree(original, parent);
        tTreeCopy = outer;
        copy.RepointAll();  // before anything in the copy wakes
    }
    EndConstruction();
    return root;
}

// ---------------------------------------------------------------- scenes

int World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a known name swaps the builder and returns the old index, so indexes handed out
    // earlier keep their meaning.
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            scenes_[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size() - 1);
}

std::vector<std::string> World::RegisteredSceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes_.size());
    for (const auto& s : scenes_) names.push_back(s.name);
    return names;
}

int World::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Only notes the index. Step performs the load at the end of the frame, after the destructions, so
// the caller's own object survives the call. A later request in the same frame replaces an earlier
// one.
void World::RequestSceneLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Debug::LogError("scene index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    pendingSceneLoad_ = buildIndex;
}

AsyncOperation* World::RequestSceneLoadAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Debug::LogError("scene index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_unique<AsyncOperation>();
    op->sceneIndex_ = buildIndex;
    // Step counts this down once a frame and shows progress of 0.3, 0.6 and 0.9; the frame after
    // that may activate the scene. The world keeps ownership, and the operation moves to
    // finishedLoads_ when done, so the returned pointer outlives the completion.
    op->framesLeft_ = 3;
    AsyncOperation* raw = op.get();
    asyncLoads_.push_back(std::move(op));
    return raw;
}

void World::LoadSceneNow(int buildIndex) { PerformSceneLoad(buildIndex); }

// Replaces the active scene at once: destroys its roots with all callbacks, makes a new Scene,
// builds it as one construction and then tells the listeners. Objects in persistentScene_ are not
// touched.
void World::PerformSceneLoad(int buildIndex) {
    assert(buildIndex >= 0 && buildIndex < static_cast<int>(scenes_.size()));
    Scene& old = *activeScene_;
    // Systems hear of the unloading while the old objects still exist and can be looked at.
    ForEachSystem([&](IWorldSystem& s) { s.OnSceneUnloading(old); });
    // Unload: every root of the old scene goes, now.
    std::vector<GameObject*> roots = old.roots_;
    for (GameObject* r : roots) MarkDestroying(*r);
    for (GameObject* r : roots) DestroyNow(*r);
    ReleaseGraveyard();
    old.loaded_ = false;

    auto scene = std::make_unique<Scene>();
    scene->name_ = scenes_[static_cast<std::size_t>(buildIndex)].name;
    scene->buildIndex_ = buildIndex;
    // This frees the old Scene, so `old` must not be used past this line.
    activeSceneOwned_ = std::move(scene);
    activeScene_ = activeSceneOwned_.get();

    BeginConstruction();
    // Copy: a builder may register scenes.
    SceneBuilder builder = scenes_[static_cast<std::size_t>(buildIndex)].builder;
    if (builder) builder();
    EndConstruction();
    // Set after EndConstruction: an Awake or OnEnable of the new scene still finds it not loaded.
    activeScene_->loaded_ = true;

    sceneLoaded.Invoke(*activeScene_, LoadSceneMode::Single);
    ForEachSystem([&](IWorldSystem& s) { s.OnSceneLoaded(*activeScene_); });
}

void World::DontDestroyOnLoad(GameObject* obj) {
    // Moves the whole tree from its root, because scene loads destroy by root and a child could
    // not survive alone.
    GameObject& root = *obj->transform()->root()->gameObject();
    if (root.scene_ == &persistentScene_) return;
    // Has to come before the scene changes, as RemoveRoot picks the list to clean from
    // root.scene_.
    RemoveRoot(root);
    SetSceneRecursive(root, &persistentScene_);
    persistentScene_.roots_.push_back(&root);
}

// ---------------------------------------------------------------- systems

void World::AddSystem(IWorldSystem* system, int order) {
    assert(system != nullptr);
    // Adding a system again moves it to the new order instead of listing it twice.
    RemoveSystem(system);
    if (systemPasses_ > 0) {
        addedDuringPass_.push_back(SystemEntry{system, order});
        systemsChangedDuringPass_ = true;
        return;
    }
    // A system goes behind those of equal order: with orders 0, 10, 10 and 20, another 10 lands at
    // index 3. During a pass it waits in addedDuringPass_ instead, as an insertion would shift the
    // entries being walked.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const SystemEntry& e) { return o < e.order; });
    systems_.insert(it, SystemEntry{system, order});
}

// Takes effect at once even in the middle of a pass: the blanked entry is skipped by the rest of
// the walk, so the system may be deleted after this returns.
void World::RemoveSystem(IWorldSystem* system) {
    std::erase_if(addedDuringPass_, [system](const SystemEntry& e) { return e.system == system; });
    if (systemPasses_ > 0) {
        // Left in place as an empty entry until the pass is over.
        for (SystemEntry& e : systems_) {
            if (e.system == system) {
                e.system = nullptr;
                systemsChangedDuringPass_ = true;
            }
        }
        return;
    }
    std::erase_if(systems_, [system](const SystemEntry& e) { return e.system == system; });
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    ++systemPasses_;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (IWorldSystem* system = systems_[i].system) fn(*system);
    }
    // Passes can nest when a system's callback starts another one, such as a scene load. Only the
    // outermost applies the changes, since an inner one would shift entries under the outer loop.
    if (--systemPasses_ == 0 && systemsChangedDuringPass_) ApplySystemChanges();
}

void World::ApplySystemChanges() {
    systemsChangedDuringPass_ = false;
    std::erase_if(systems_, [](const SystemEntry& e) { return e.system == nullptr; });
    for (const SystemEntry& added : addedDuringPass_) {
        auto it = std::upper_bound(systems_.begin(), systems_.end(), added.order,
                                   [](int o, const SystemEntry& e) { return o < e.order; });
        systems_.insert(it, added);
    }
    addedDuringPass_.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (owner.gameObject_ == nullptr || !owner.gameObject_->activeInHierarchy_ || owner.IsDestroying()) {
        Debug::LogWarning("routine not started: \"" + (owner.gameObject_ ? owner.gameObject_->name() : std::string()) +
                          (owner.IsDestroying() ? "\" is being destroyed" : "\" is inactive"));
        return {};
    }
    // Slots come in chunks that are not moved, because lists, promises and running code hold
    // pointers to them. StopRoutine finds a slot from its index by dividing by the chunk size.
    if (freeSlots_.empty()) {
        auto chunk = std::make_unique<RoutineSlot[]>(kSlotChunk);
        const auto base = static_cast<std::uint32_t>(slotChunks_.size() * kSlotChunk);
        // Counts down so that pop_back hands out the lowest index first.
        for (std::size_t i = kSlotChunk; i-- > 0;) {
            chunk[i].index = base + static_cast<std::uint32_t>(i);
            freeSlots_.push_back(&chunk[i]);
        }
        slotChunks_.push_back(std::move(chunk));
        activeSlots_.reserve(slotChunks_.size() * kSlotChunk);
        startedDuringPass_.reserve(slotChunks_.size() * kSlotChunk);
    }
    RoutineSlot* slot = freeSlots_.back();
    freeSlots_.pop_back();
    // Ownership of the coroutine passes to the slot; from here FinishSlot destroys it.
    Routine::Handle h = routine.release();
    h.promise().slot = slot;
    slot->root = h;
    // Resume continues `leaf`, while being done and being destroyed are matters of `root`. Both
    // start as the same coroutine.
    slot->leaf = h;
    slot->owner = &owner;
    slot->name = name;
    slot->finished = false;
    slot->stopRequested = false;
    slot->wait = WaitKind::None;
    slot->condition = nullptr;
    ++owner.routineCount_;
    // Taken before the first Resume, which runs the routine up to its first suspension within this
    // call. A routine that finishes right there has raised the slot's generation, so the returned
    // handle already counts as not running.
    const RoutineHandle handle{slot->index, slot->generation};
    (inRoutinePass_ ? startedDuringPass_ : activeSlots_).push_back(slot);
    Resume(*slot);
    return handle;
}

// Continues the routine until it next suspends or ends. `running` is set meanwhile, so a stop from
// inside only leaves a request, and the frame is destroyed after control has come back.
void World::Resume(RoutineSlot& slot) {
    slot.running = true;
    slot.wait = WaitKind::None;
    slot.condition = nullptr;
    // Kept and put back because the resumed routine may start another one, which goes through here
    // as well.
    RoutineSlot* previous = detail::CurrentSlot();
    detail::SetCurrentSlot(&slot);
    slot.leaf.resume();
    detail::SetCurrentSlot(previous);
    slot.running = false;
    // Lets the next-frame pass tell a routine that suspended in this frame from one that has
    // waited since an earlier one.
    slot.suspendFrame = time_.frameCount;
    ++stats_.resumedRoutines;
    if (slot.stopRequested || slot.root.done()) FinishSlot(slot);
}

// Destroys the coroutine and raises the generation, so every handle to it goes stale. The slot is
// not free yet: it stays in its list until ResumeRoutines collects it, and so cannot be reused
// under a running walk. The owner must still exist, as its count is lowered here.
void World::FinishSlot(RoutineSlot& slot) {
    slot.root.destroy();
    slot.root = {};
    slot.leaf = {};
    slot.finished = true;
    ++slot.generation;
    --slot.owner->routineCount_;
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle.valid()) return;
    const std::size_t chunk = handle.index / kSlotChunk;
    if (chunk >= slotChunks_.size()) return;
    RoutineSlot& slot = slotChunks_[chunk][handle.index % kSlotChunk];
    // A slot is used again and again; a different generation means the handle belongs to an
    // earlier routine, and stopping that does nothing.
    if (slot.generation != handle.generation || slot.finished) return;
    if (slot.running) {
        slot.stopRequested = true;  // its frame is on the stack; destroy it once it yields
        return;
    }
    FinishSlot(slot);
}

void World::StopRoutines(Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    // Both lists are searched, since a routine started during a pass sits in the second one until
    // the pass ends. They are walked by index because destroying a coroutine runs the destructors
    // of its locals, which may start routines.
    for (auto* list : {&activeSlots_, &startedDuringPass_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            RoutineSlot* s = (*list)[i];
            if (!s->finished && s->owner == &owner && s->name == name) StopRoutine({s->index, s->generation});
        }
    }
}

void World::StopAllRoutines(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto* list : {&activeSlots_, &startedDuringPass_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            RoutineSlot* s = (*list)[i];
            if (!s->finished && s->owner == &owner) StopRoutine({s->index, s->generation});
        }
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle.valid()) return false;
    const std::size_t chunk = handle.index / kSlotChunk;
    if (chunk >= slotChunks_.size()) return false;
    const RoutineSlot& slot = slotChunks_[chunk][handle.index % kSlotChunk];
    return slot.generation == handle.generation && !slot.finished;
}

int World::runningRoutineCount() const {
    int n = 0;
    for (const RoutineSlot* s : activeSlots_) n += s->finished ? 0 : 1;
    for (const RoutineSlot* s : startedDuringPass_) n += s->finished ? 0 : 1;
    return n;
}

// Resumes the routines whose wait belongs to this pass. Timed waits and conditions are looked at
// in the NextFrame pass alone. Waits for FixedUpdate or EndOfFrame have no frame test: a routine
// may resume once per physics step, or at the end of the very frame it suspended in.
void World::ResumeRoutines(WaitKind pass) {
    inRoutinePass_ = true;
    const std::int64_t frame = time_.frameCount;
    const std::size_t count = activeSlots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& s = *activeSlots_[i];
        if (s.finished) continue;
        bool ready = false;
        switch (s.wait) {
            // A routine started or resumed earlier in this frame, say from an Update, has
            // suspendFrame equal to `frame` and waits for the next one.
            case WaitKind::NextFrame: ready = pass == WaitKind::NextFrame && s.suspendFrame < frame; break;
            case WaitKind::ScaledSeconds:
                // 0.1f as a double is about 0.10000000149; with time at 0.1, adding 1e-5 makes the
                // wait ready now and not a frame later.
                ready = pass == WaitKind::NextFrame && s.suspendFrame < frame && time_.time + kWaitSlack >= s.until;
                break;
            case WaitKind::RealSeconds:
                ready = pass == WaitKind::NextFrame && s.suspendFrame < frame && time_.realtime + kWaitSlack >= s.until;
                break;
            case WaitKind::Condition:
                // Ready comes last in the test, so a condition is not polled in other passes or in
                // the frame it was set.
                ready = pass == WaitKind::NextFrame && s.suspendFrame < frame && s.condition->Ready();
                break;
            case WaitKind::EndOfFrame: ready = pass == WaitKind::EndOfFrame; break;
            case WaitKind::FixedUpdate: ready = pass == WaitKind::FixedUpdate; break;
            case WaitKind::None: break;
        }
        if (ready) Resume(s);
    }
    inRoutinePass_ = false;
    // Started during the pass: they join now. Finished slots go back to the free list.
    for (RoutineSlot* s : startedDuringPass_) activeSlots_.push_back(s);
    startedDuringPass_.clear();
    // The point where finished slots become free for reuse. The remaining routines keep their
    // order.
    std::erase_if(activeSlots_, [this](RoutineSlot* s) {
        if (!s->finished) return false;
        s->owner = nullptr;
        freeSlots_.push_back(s);
        return true;
    });
}

// ---------------------------------------------------------------- delayed calls

InvokeHandle World::ScheduleInvoke(Component& owner, std::function<void()> fn, float delaySeconds) {
    if (!fn || owner.gameObject_ == nullptr || owner.IsDestroying()) return {};
    if (++nextInvokeId_ == 0) ++nextInvokeId_;  // 0 never names a call
    // Negative and NaN delays become zero. Even then the call waits for a later frame, because
    // RunInvokes compares frame numbers as well as time.
    const double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    // The owner's id is kept beside the pointer, so RunInvokes can learn whether the owner still
    // exists without touching it.
    invokes_.push_back(
        PendingInvoke{&owner, owner.GetInstanceID(), nextInvokeId_, time_.time + delay, time_.frameCount, std::move(fn)});
    return {nextInvokeId_};
}

// Blanks the entry and does not erase it, since RunInvokes may be walking the list. Clearing fn
// lets go of what it captured right away; RunInvokes sweeps out the empty entry later.
void World::CancelInvoke(InvokeHandle handle) {
    if (!handle.valid()) return;
    for (PendingInvoke& p : invokes_) {
        if (p.id == handle.id && p.owner != nullptr) {
            p.owner = nullptr;
            p.fn = nullptr;
        }
    }
}

void World::CancelInvokes(const Component& owner) {
    for (PendingInvoke& p : invokes_) {
        if (p.owner == &owner) {
            p.owner = nullptr;
            p.fn = nullptr;
        }
    }
}

bool World::IsInvoking(const Component& owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&owner](const PendingInvoke& p) { return p.owner == &owner; });
}

bool World::IsInvoking(InvokeHandle handle) const {
    return handle.valid() && std::any_of(invokes_.begin(), invokes_.end(), [handle](const PendingInvoke& p) {
               return p.id == handle.id && p.owner != nullptr;
           });
}

// Runs what is due in the order it was scheduled, not in order of due time: a call for 0.5 made
// before one for 0.1 still runs first if both come due in the same frame.
void World::RunInvokes() {
    const std::size_t count = invokes_.size();  // calls scheduled by these wait for a later frame
    for (std::size_t i = 0; i < count; ++i) {
        PendingInvoke& p = invokes_[i];
        if (p.owner == nullptr) continue;
        // The id test comes first, as the pointer may be read only while the owner is alive.
        if (!Object::IsAlive(p.ownerId) || p.owner->IsDestroying()) {
            p.owner = nullptr;
            p.fn = nullptr;
            continue;
        }
        if (p.frame >= time_.frameCount || time_.time + kWaitSlack < p.at) continue;
        // Blanked before the call, so IsInvoking is already false for it inside fn, and a call
        // that schedules itself again gets a new entry.
        p.owner = nullptr;
        // Moved out: the call may schedule more, which can move the list.
        std::function<void()> fn = std::move(p.fn);
        fn();
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.owner == nullptr; });
}

// ---------------------------------------------------------------- other threads, application

void World::Post(std::function<void()> action) {
    // May be called from any thread while the world exists. The action runs on the thread that
    // calls Step, near the start of a frame; an empty one is dropped.
    if (!action) return;
    const std::lock_guard lock(posted_->mutex);
    posted_->actions.push_back(std::move(action));
    posted_->any.store(true, std::memory_order_release);
}

void World::RunPosted() {
    {
        const std::lock_guard lock(posted_->mutex);
        // The swap keeps the lock short and lets the actions run without it, so an action may call
        // Post without deadlock. The two vectors trade places each time and keep their memory.
        runningPosted_.swap(posted_->actions);
        posted_->any.store(false, std::memory_order_relaxed);
    }
    // Actions posted while these run (from here or elsewhere) wait for the next frame.
    for (std::function<void()>& action : runningPosted_) action();
    runningPosted_.clear();
}

void World::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    applicationPause.Invoke(paused);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* obj, float delay) {
    // A second Destroy of something already marked does nothing, so an object is queued once.
    if (obj == nullptr || obj->destroying_) return;
    if (delay > 0.0f) {
        // The object is not marked and lives on normally until ProcessDestroys finds it due. The
        // id is stored because something else may have destroyed it by then.
        delayedDestroys_.push_back({obj, obj->GetInstanceID(), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        MarkDestroying(*go);
    } else {
        auto* c = dynamic_cast<Component*>(obj);
        assert(c != nullptr);
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Debug::LogError("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        // Marked at once, so it gets no further frame calls, while OnDisable and OnDestroy wait
        // for ProcessDestroys.
        c->destroying_ = true;
    }
    destroyQueue_.push_back({obj, obj->GetInstanceID()});
}

// Marks the whole branch without running callbacks. The transform is marked apart from the loop
// because it is a member of the object and not an entry in components_.
void World::MarkDestroying(GameObject& obj) {
    obj.destroying_ = true;
    for (auto& c : obj.components_) c->destroying_ = true;
    obj.transform_.destroying_ = true;
    for (Transform* child : obj.transform_.children_) MarkDestroying(*child->gameObject());
}

// Stops routines and delayed calls first; OnDisable and OnDestroy cannot add new ones, since both
// are refused for a component marked as destroying. OnDestroy runs only after an Awake, so a
// component that never woke goes silently.
void World::DestroyComponentNow(Component& c) {
    StopAllRoutines(c);
    CancelInvokes(c);
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
}

void World::DestroyNow(GameObject& obj) {
    // Children first go through their callbacks after the parent's, depth first.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) DestroyComponentNow(*obj.components_[i]);
    // A copy, because each child's DestroyNow erases itself from children_.
    std::vector<Transform*> children = obj.transform_.children_;
    for (Transform* child : children) DestroyNow(*child->gameObject());

    if (obj.transform_.parent_ != nullptr) {
        std::erase(obj.transform_.parent_->children_, &obj.transform_);
        obj.transform_.parent_ = nullptr;
        obj.transform_.InvalidateWorldPose();
    } else {
        RemoveRoot(obj);
    }
    // Release the object itself: swap it to the back of the list and drop it.
    const std::size_t idx = obj.worldIndex_;
    assert(idx < objects_.size() && objects_[idx].get() == &obj);
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    // With five objects and idx 1, object 4 moves to place 1 and is told its new index. The last
    // object skips this, because its own entry has just been emptied and could not be
    // dereferenced.
    if (idx != objects_.size() - 1) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->worldIndex_ = idx;
    }
    objects_.pop_back();
    IndexRemove(byName_, owned->name_, *owned);
    IndexRemove(byTag_, owned->tag_, *owned);
    // The mark by which ReleaseGraveyard and ProcessDestroys know an object that has had its
    // callbacks but is not freed yet.
    owned->released_ = true;
    // Kept until the frame lists forget its components (ReleaseGraveyard).
    graveyard_.push_back(std::move(owned));
}

void World::ReleaseGraveyard() {
    if (graveyard_.empty()) return;
    // Reads the owning object through the component, so all the lists must be filtered before
    // graveyard_.clear() frees both.
    const auto gone = [](const Component* c) { return c->gameObject_->released_; };
    std::erase_if(behaviours_, gone);
    std::erase_if(running_, gone);
    std::erase_if(pendingStarts_, gone);
    // Blanked, not erased: open constructions keep positions in this queue.
    for (Component*& c : awakeQueue_) {
        if (c != nullptr && gone(c)) c = nullptr;
    }
    graveyard_.clear();
}

// Runs the queued destructions. Called by Step after the last pass of the frame, when no frame
// list is being walked and components can be freed.
void World::ProcessDestroys() {
    // Delayed destructions that are due join the queue.
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        DelayedDestroy& d = delayedDestroys_[i];
        if (!Object::IsAlive(d.id)) {
            // The last entry takes this place and `i` stays, so the moved one is looked at next.
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else if (time_.time + kWaitSlack >= d.at) {
            // Copied out first, since the next line overwrites what `d` refers to.
            Object* target = d.target;
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
            Destroy(target, 0.0f);
        } else {
            ++i;
        }
    }
    // A destroy callback may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> batch;
        // Callbacks add to destroyQueue_ while this batch is walked; the swap keeps the two apart,
        // and the outer loop takes the new ones in the next round.
        batch.swap(destroyQueue_);
        for (const PendingDestroy& d : batch) {
            // Something destroyed with its parent earlier in the batch is in the graveyard:
            // still alive, but released.
            if (!Object::IsAlive(d.id)) continue;
            if (auto* go = dynamic_cast<GameObject*>(d.target)) {
                if (!go->released_) DestroyNow(*go);
            } else if (auto* c = static_cast<Component*>(d.target); c->gameObject_ != nullptr) {
                GameObject& owner = *c->gameObject_;
                if (owner.released_) continue;
                DestroyComponentNow(*c);
                // Every list has to forget the component before the last line here frees it. The
                // waking queue is blanked instead of shortened, because open constructions
                // remember positions in it.
                std::erase(behaviours_, c);
                std::erase(running_, c);
                std::erase(pendingStarts_, c);
                std::replace(awakeQueue_.begin(), awakeQueue_.end(), c, static_cast<Component*>(nullptr));
                std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
    }
    ReleaseGraveyard();
}

// ---------------------------------------------------------------- the frame

void World::RunPendingStarts() {
    // The size is read on each turn, so components enabled by a Start get their own Start in this
    // same call.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared even if Start is skipped below: a component that is disabled now can then be
        // queued again when it is enabled.
        c->inStartQueue_ = false;
        if (c->started_ || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
        // Start may have disabled or destroyed its component, which then must not join the frame
        // calls.
        if (!c->IsDestroying() && c->isActiveAndEnabled()) Run(*c);
    }
    pendingStarts_.clear();
}

void World::FixedStep(double step) {
    time_.inFixedStep = true;
    // During a physics step deltaTime holds the step length, so code shared by Update and
    // FixedUpdate reads the right value in both; the frame's own value is put back at the end.
    const float savedDelta = time_.deltaTime;
    // The step this frame advances by, even if a FixedUpdate changes the step length (which
    // applies from the next frame): what was integrated is what time moved.
    const auto dt = static_cast<float>(step);
    time_.deltaTime = dt;
    ForEachRunning(Component::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    ForEachSystem([&](IWorldSystem& s) { s.FixedStep(dt); });
    ResumeRoutines(WaitKind::FixedUpdate);
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
}

// Advances one frame. Order: posted actions, Starts, physics steps, Update, routines, delayed
// calls, systems, LateUpdate, rendering, end-of-frame waits, destructions, scene loads. Code
// relies on this order, for example on LateUpdate seeing everything that Update and the routines
// moved.
void World::Step(double realDeltaSeconds) {
    stats_ = {};
    ++time_.frameCount;
    const double realDt = realDeltaSeconds < 0.0 ? 0.0 : realDeltaSeconds;
    time_.realtime += realDt;
    // Keeps a stall from causing a flood of physics steps. With a maximum of 0.1, a stall of 2
    // seconds and a timeScale of 0.5, realtime moves by 2, unscaledTime by 0.1 and game time by
    // 0.05.
    const double clamped = std::min(realDt, static_cast<double>(time_.maximumDeltaTime));
    time_.unscaledDeltaTime = static_cast<float>(clamped);
    time_.unscaledTime += clamped;
    const double scaled = clamped * static_cast<double>(time_.timeScale);
    time_.deltaTime = static_cast<float>(scaled);

    if (posted_->any.load(std::memory_order_acquire)) RunPosted();
    // Runs before the physics steps, and again after them for components that appeared during a
    // step, so Start comes before the first Update.
    RunPendingStarts();

    // Physics steps: game time advances one physics step at a time through the frame.
    time_.accumulator += scaled;
    const double step = time_.fixedDeltaTime;
    const double frameStartTime = time_.time;
    // A step of zero or less would never use up the accumulator and the loop would not end.
    if (step > 0.0) {
        // With a step of 0.02, a frame of 0.05 runs two steps and keeps 0.01; the next such frame
        // has 0.06 and runs three. The 1e-9 lets a sum that rounding left just under a full step
        // still count.
        while (time_.accumulator + 1e-9 >= step) {
            time_.accumulator -= step;
            time_.fixedTime += step;
            time_.time = time_.fixedTime;
            FixedStep(step);
            ++stats_.physicsSteps;
        }
    }
    // Within the steps time followed fixedTime, which lags by what is left in the accumulator.
    // From here on it is the frame's start plus the frame's length again.
    time_.time = frameStartTime + scaled;
    RunPendingStarts();

    ForEachRunning(Component::kUpdate, [this](Component& c) {
        c.Update();
        ++stats_.updatedComponents;
    });
    // After every Update and before any LateUpdate, so a routine sees this frame's updates and
    // late code sees what the routine did.
    ResumeRoutines(WaitKind::NextFrame);
    if (!invokes_.empty()) RunInvokes();
    ForEachSystem([&](IWorldSystem& s) { s.Update(time_.deltaTime, time_.unscaledDeltaTime); });
    ForEachRunning(Component::kLateUpdate, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([&](IWorldSystem& s) { s.LateUpdate(time_.deltaTime); });
    ForEachSystem([](IWorldSystem& s) { s.Render(); });
    ResumeRoutines(WaitKind::EndOfFrame);
    ForEachSystem([](IWorldSystem& s) { s.EndOfFrame(); });

    ProcessDestroys();

    // Asynchronous loads move on one step a frame; the first one ready activates.
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        AsyncOperation& op = *asyncLoads_[i];
        if (op.framesLeft_ > 0) {
            --op.framesLeft_;
            op.progress_ = 0.9f * (1.0f - static_cast<float>(op.framesLeft_) / 3.0f);
        } else if (op.allowSceneActivation && pendingSceneLoad_ < 0) {
            // Taking pendingSceneLoad_ allows one activation per frame. A direct request made in
            // this frame goes first, and an operation whose allowSceneActivation is off waits at
            // 0.9.
            pendingSceneLoad_ = op.sceneIndex_;
            op.progress_ = 1.0f;
            op.done_ = true;
        }
    }
    if (pendingSceneLoad_ >= 0) {
        const int index = pendingSceneLoad_;
        // Cleared before the load, so a request made by the builder or an Awake is kept and
        // performed at the end of the next frame.
        pendingSceneLoad_ = -1;
        PerformSceneLoad(index);
        for (std::size_t i = 0; i < asyncLoads_.size();) {
            if (asyncLoads_[i]->done_) {
                // Moved out and erased before the callback, because a listener may start another
                // asynchronous load and grow asyncLoads_. The callback runs with the new scene
                // already in place.
                std::unique_ptr<AsyncOperation> op = std::move(asyncLoads_[i]);
                asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
                op->completed.Invoke(op.get());
                finishedLoads_.push_back(std::move(op));
            } else {
                ++i;
            }
        }
    }
}

void World::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

}  // namespace Engine
