#pragma once
// Components: behaviour attached to a scene object, called by the engine through its lifecycle:
//   Awake      once, when the object is first active (immediately if it already is);
//   OnEnable   each time the component becomes enabled and its object active;
//   Start      once, before the component's first Update (at the start of the next frame);
//   FixedUpdate every physics step, Update every frame, LateUpdate after all Updates;
//   OnDisable  when disabled, deactivated or destroyed;
//   OnDestroy  once, at the end of the frame of its destruction (only if it was awoken).
// A component's routines stop when it is destroyed or its object is deactivated (not when the
// component is disabled). When an object is activated or deactivated, its whole hierarchy
// reports the new state before the first OnEnable or OnDisable runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace Engine {

class GameObject;
class Transform;

// Identifies a delayed call; stays harmless after the call ran or was cancelled.
struct InvokeHandle {
    std::uint32_t id = 0;
    [[nodiscard]] bool valid() const { return id != 0; }
    constexpr bool operator==(const InvokeHandle&) const = default;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Enables or disables the component (OnEnable / OnDisable when its object is active).
    void SetEnabled(bool value);
    // Enabled and on an active object.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Shortcuts to the owning object.
    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] T* GetComponentInParent() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    // Starts a routine owned by this component; it runs to its first wait at once.
    // `name` (a string with static storage, such as a literal) lets StopCoroutine(name) find it.
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    [[nodiscard]] bool IsCoroutineRunning(RoutineHandle handle) const;

    // Calls `fn` once after `delaySeconds` of game time (a time scale of 0 holds it), in the
    // first later frame that reaches it, after the routines. Unlike a routine it carries on while
    // the object is inactive or the component disabled; destroying the component drops it.
    InvokeHandle Invoke(std::function<void()> fn, float delaySeconds);
    void CancelInvoke(InvokeHandle handle);
    // Cancels every delayed call of this component.
    void CancelInvoke();
    // Whether any delayed call of this component is waiting.
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(InvokeHandle handle) const;

    // Makes an independent copy for Instantiate of an existing object; components that do not
    // override this are left out of copies (with a warning). Ref members that lead into the copied
    // tree are turned to the copy afterwards; plain pointers are copied as they are.
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame calls. A component without its own override is called once, notes that it has
    // none, and is passed over from then on: most components have no frame call at all and the
    // world runs thousands a frame. So an override must never call the base version of these.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Copy-constructs a component of the caller's own type; for use in Clone() overrides.
    template <class T>
    [[nodiscard]] static std::unique_ptr<Component> CloneAs(const T& self) { return std::make_unique<T>(self); }

private:
    friend class GameObject;
    friend class World;

    enum FrameCall : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryFrameCall = 7 };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool inStartQueue_ = false;
    bool inBehaviourList_ = false;
    bool inRunList_ = false;  // in the world's list of started, active components
    std::uint8_t lackedFrameCalls_ = 0;  // FrameCall bits: frame calls found not overridden
    int routineCount_ = 0;  // running routines owned by this component
    std::uint64_t order_ = 0;  // when it joined the world: frame calls go in this order  // running routines owned by this component
};

}  // namespace Engine
