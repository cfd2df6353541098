#pragma once
// The running engine: scenes, objects, the frame loop, routines, templates and services.
// One World is current at a time (the engine's static calls route to it); tests make their own.
//
// One frame (Step):
//   actions posted from other threads -> pending Starts -> physics steps from the accumulator
//   (FixedUpdate, systems, physics waits) -> Update -> routines -> delayed calls -> systems' Update
//   -> LateUpdate -> systems' LateUpdate -> Render -> end-of-frame routines -> due destructions
//   -> scene load.
// Objects created during a pass join the next pass; destructions take effect at the frame's end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace Engine {

// Engine-side systems (physics, navigation, tweening, audio, drawing) hook into the frame here.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void Update(float /*dt*/, float /*unscaledDt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // The active scene is about to be unloaded (its objects are still there).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // A scene was loaded and its objects awoken.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

// A named recipe for an object tree; instantiating it builds a fresh, independent copy.
struct ObjectTemplate {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
};

struct FrameStats {
    int physicsSteps = 0;
    int updatedComponents = 0;
    int resumedRoutines = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; asserts there is one.
    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* CurrentOrNull();
    // Makes this world the current one (a new world makes itself current; the previous current
    // world is restored when it is destroyed).
    void MakeCurrent();

    // Advances one frame by `realDeltaSeconds` of real time (scaled by the time scale).
    void Step(double realDeltaSeconds);
    // Steps `frames` frames of `frameSeconds` each (headless driving).
    void StepFrames(int frames, double frameSeconds = 1.0 / 60.0);

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds objects without waking them until the outermost construction ends, so components
    // can find their partners in Awake. A construction begun inside an Awake (a copy made while
    // waking) wakes only what it built, before it returns.
    void BeginConstruction();
    void EndConstruction();
    [[nodiscard]] int objectCount() const { return static_cast<int>(objects_.size()); }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The active, not destroying object with this name (tag) that comes first in objects(), or
    // nullptr: what walking objects() would find, without walking them.
    [[nodiscard]] GameObject* FindByName(std::string_view name) const;
    [[nodiscard]] GameObject* FindByTag(std::string_view tag) const;
    // Counts re-parentings in this world: caches that depend on who sits above whom compare it
    // instead of walking every chain each step.
    [[nodiscard]] std::uint64_t parentChanges() const { return parentChanges_; }

    // Templates.
    void RegisterTemplate(ObjectTemplate t);
    [[nodiscard]] const ObjectTemplate* FindTemplate(std::string_view name) const;
    // Builds a fresh copy of a template (nullptr and an error for unknown names).
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Copies an existing object tree (components that support Clone()).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Lookups across the loaded scenes (active objects unless asked otherwise).
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            o->GetComponents<T>(out);
        }
        return out;
    }

    // Scenes.
    int RegisterScene(std::string name, SceneBuilder builder);
    [[nodiscard]] std::vector<std::string> RegisteredSceneNames() const;
    [[nodiscard]] int SceneIndex(std::string_view name) const;
    void RequestSceneLoad(int buildIndex);
    AsyncOperation* RequestSceneLoadAsync(int buildIndex);
    // Builds a scene now (for tests and start-up); normal code uses SceneManager::LoadScene.
    void LoadSceneNow(int buildIndex);
    [[nodiscard]] Scene& activeScene() { return *activeScene_; }
    [[nodiscard]] Scene& persistentScene() { return persistentScene_; }
    Event<Scene&, LoadSceneMode> sceneLoaded;

    // Systems and services: engine seams attach themselves; lookups are by exact type.
    void AddSystem(IWorldSystem* system, int order = 0);
    void RemoveSystem(IWorldSystem* system);
    // Services go in the reverse order of their arrival, so one that holds on to another it
    // installed first (the pointer events keep the input) never outlives it.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        const std::type_index key(typeid(T));
        if (services_.find(key) == services_.end()) serviceOrder_.push_back(key);
        services_[key] = std::shared_ptr<void>(std::move(service));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Routines (components call these through StartCoroutine and friends).
    RoutineHandle StartRoutine(Component& owner, Routine routine, std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Component& owner, std::string_view name);
    void StopAllRoutines(const Component& owner);
    [[nodiscard]] bool IsRoutineRunning(RoutineHandle handle) const;
    [[nodiscard]] int runningRoutineCount() const;

    // Delayed calls (Component::Invoke routes here): `fn` runs after `delaySeconds` of game time,
    // in the first later frame that reaches it, unless its owner is destroyed or it is cancelled.
    InvokeHandle ScheduleInvoke(Component& owner, std::function<void()> fn, float delaySeconds);
    void CancelInvoke(InvokeHandle handle);
    void CancelInvokes(const Component& owner);
    [[nodiscard]] bool IsInvoking(const Component& owner) const;
    [[nodiscard]] bool IsInvoking(InvokeHandle handle) const;

    // Hands an action to the main thread; callable from any thread. Posted actions run in order
    // at the start of the next frame. Results of outside services that arrive on worker threads
    // come in this way before they touch game state.
    void Post(std::function<void()> action);

    // The application's state (Application:: routes here). The frame driver is to stop after a
    // frame in which a quit was requested, and to report the app going to the background and back.
    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    void SetPaused(bool paused);
    [[nodiscard]] bool paused() const { return paused_; }
    Event<bool> applicationPause;  // true when the app goes to the background, false on return

    // Destruction (Object::Destroy routes here).
    void Destroy(Object* obj, float delay);
    void DontDestroyOnLoad(GameObject* obj);

    [[nodiscard]] const FrameStats& lastFrameStats() const { return stats_; }

    // Time state (Time:: routes here).
    struct TimeState {
        double time = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        double fixedTime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        double accumulator = 0.0;
        std::int64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    [[nodiscard]] TimeState& time() { return time_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    // Lifecycle plumbing.
    void Register(std::unique_ptr<GameObject> obj, Transform* parent);
    void OnComponentAdded(Component& c);
    void Awaken(GameObject& obj);
    void ActivateHierarchy(GameObject& obj);
    static void MarkActiveInHierarchy(GameObject& obj, bool active);
    void DeactivateHierarchy(GameObject& obj);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    // Puts a started component in the frame-call list at its place by order (a no-op when it is in).
    void Run(Component& c);
    // Drops components that went inactive, disabled or destroyed since the last pass.
    void CompactRunning();
    template <class Fn>
    void ForEachRunning(std::uint8_t frameCall, Fn&& call);
    void MergePendingBehaviours();
    void FixedStep(double step);
    void RunInvokes();
    void RunPosted();
    void EnableHierarchy(GameObject& obj);
    void DisableHierarchy(GameObject& obj);
    void WakeQueued(std::size_t from);
    void ResumeRoutines(WaitKind kind);
    void Resume(RoutineSlot& slot);
    void FinishSlot(RoutineSlot& slot);
    void ReleaseGraveyard();
    void ProcessDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void PerformSceneLoad(int buildIndex);
    void MarkDestroying(GameObject& obj);
    void SetSceneRecursive(GameObject& obj, Scene* scene);
    void AddRoot(GameObject& obj);
    GameObject* CloneTree(const GameObject& original, Transform* parent);
    void RemoveRoot(GameObject& obj);

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        Object* target;
        ObjectId id;
        double at;
    };
    struct SystemEntry {
        IWorldSystem* system;
        int order;
    };

    World* previous_ = nullptr;
    TimeState time_;
    FrameStats stats_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The live objects by name and by tag (looked up only, never walked: the order comes from
    // each object's place in objects_).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
    ObjectIndex byName_;
    ObjectIndex byTag_;
    static void IndexAdd(ObjectIndex& index, const std::string& key, GameObject& obj);
    static void IndexRemove(ObjectIndex& index, const std::string& key, GameObject& obj);
    [[nodiscard]] static GameObject* IndexFirst(const ObjectIndex& index, std::string_view key);
    void Renamed(GameObject& obj, const std::string& before);
    void Retagged(GameObject& obj, const std::string& before);
    std::vector<Component*> behaviours_;         // every component that gets frame calls
    // The started components that were active and enabled when they joined, in behaviours_'s
    // order, so a frame pass never walks the parked copies of a pool or a frozen ragdoll's bones.
    // Leaving is lazy (the pass checks each one), joining is at once, even during a pass.
    std::vector<Component*> running_;
    std::size_t runCursor_ = 0;                  // the entry the pass in progress is at
    bool inRunPass_ = false;
    bool runningStale_ = false;                  // something in running_ may have gone inactive
    std::uint64_t nextOrder_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> awakeQueue_;         // waiting for the construction to end
    int constructionDepth_ = 0;
    // Where each outermost construction's entries begin in awakeQueue_ (several when a copy is
    // made inside an Awake).
    std::vector<std::size_t> constructionMarks_;
    std::uint64_t parentChanges_ = 0;

    struct PendingDestroy {
        Object* target;
        ObjectId id;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<SceneEntry> scenes_;
    Scene persistentScene_;
    std::unique_ptr<Scene> activeSceneOwned_;
    Scene* activeScene_ = nullptr;
    int pendingSceneLoad_ = -1;
    std::vector<std::unique_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::unique_ptr<AsyncOperation>> finishedLoads_;  // kept so callers' pointers stay valid

    std::vector<ObjectTemplate> templates_;
    std::vector<SystemEntry> systems_;
    // A system added or removed while the systems are being called joins or leaves after that
    // pass, so no pass calls one twice or skips one.
    int systemPasses_ = 0;
    std::vector<SystemEntry> addedDuringPass_;
    bool systemsChangedDuringPass_ = false;
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    void ApplySystemChanges();
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> serviceOrder_;

    // Routine slots live in fixed chunks so their addresses stay put.
    static constexpr std::size_t kSlotChunk = 256;
    std::vector<std::unique_ptr<RoutineSlot[]>> slotChunks_;
    std::vector<RoutineSlot*> freeSlots_;
    std::vector<RoutineSlot*> activeSlots_;
    std::vector<RoutineSlot*> startedDuringPass_;
    bool inRoutinePass_ = false;

    struct PendingInvoke {
        Component* owner;  // nullptr once it ran or was cancelled
        ObjectId ownerId;
        std::uint32_t id;
        double at;
        std::int64_t frame;  // frame in which it was scheduled
        std::function<void()> fn;
    };
    std::vector<PendingInvoke> invokes_;
    std::uint32_t nextInvokeId_ = 0;

    struct PostQueue;  // guarded by a mutex; kept out of this header
    std::unique_ptr<PostQueue> posted_;
    std::vector<std::function<void()>> runningPosted_;

    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace Engine
