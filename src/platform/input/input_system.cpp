/*
 * Folds a stream of pushed events into one state per frame. The first query of a frame reaches
 * Latch through EnsureLatched: sources pump into queue_, the tap may edit it, last frame's edges
 * are cleared, and Apply folds the carried events and then the queue. The effective mouse and the
 * joysticks are worked out from that result. Held state lasts across frames, while down, up and
 * scroll last for one. Touch events that would hide a phase from readers wait in carry_ for the
 * next latch.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "platform/input/joystick.h"

namespace Engine {

namespace {
// The static queries route to the current world's system; remembering the last answer keeps
// them from doing a service lookup on every call.
World* gCachedWorld = nullptr;
InputSystem* gCachedSystem = nullptr;

// Guards the unchecked bitset indexing; code 0 is rejected as well, so it can never read as
// pressed.
constexpr bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount;
}
constexpr bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }
}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    queue_.reserve(256);
    carry_.reserve(32);
    nextCarry_.reserve(32);
    joysticks_.reserve(4);
}

// Removes the outside pointers to this system. A joystick that outlives it would otherwise
// unregister from a destroyed object, and a stale cache would let Current() return one.
InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    for (Joystick* j : joysticks_) j->input_ = nullptr;
    if (gCachedSystem == this) {
        gCachedSystem = nullptr;
        gCachedWorld = nullptr;
    }
}

// Repeated calls return the same system. The service registration takes the unique_ptr, while
// AddSystem gets a plain pointer to the same object so that its Update runs.
InputSystem& InputSystem::Install(World& world) {
    if (InputSystem* existing = world.FindService<InputSystem>()) return *existing;
    InputSystem& system = world.AddService(std::make_unique<InputSystem>(world));
    world.AddSystem(&system, kSystemOrder);
    gCachedWorld = &world;
    gCachedSystem = &system;
    return system;
}

InputSystem* InputSystem::Current() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return nullptr;
    if (w == gCachedWorld && gCachedSystem != nullptr) return gCachedSystem;
    InputSystem* s = w->FindService<InputSystem>();
    // A miss is not cached, so a system installed later in this world is found by the next call.
    if (s != nullptr) {
        gCachedWorld = w;
        gCachedSystem = s;
    }
    return s;
}

void InputSystem::PushEvent(const InputEvent& event) { queue_.push_back(event); }

int InputSystem::focusLossCount() {
    EnsureLatched();
    return focusLosses_;
}

// Adding a source twice has no effect, which keeps it from pumping its events twice per latch. The
// pointer is not owned: remove a source before destroying it, because Latch calls through it.
void InputSystem::AddSource(IInputSource* source) {
    assert(source != nullptr);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void InputSystem::RemoveSource(IInputSource* source) { std::erase(sources_, source); }

void InputSystem::EnsureLatched() {
    if (latchedFrame_ != world_.time().frameCount) Latch();
}

void InputSystem::Update(float /*dt*/, float /*unscaledDt*/) { EnsureLatched(); }

void InputSystem::BeginFrameState() {
    // Only the one-frame values are cleared. Held keys and buttons, pointer position, sensors and
    // analog axes stand until an event changes them.
    keyDown_.reset();
    keyUp_.reset();
    realMouse_.down = {};
    realMouse_.up = {};
    scroll_ = {};
    // Touches that ended last frame leave; the others stand still until an event moves them.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        // Compacts in place: kept never exceeds i, so no unread touch is overwritten and the
        // oldest stays first. A (Ended), B (Moved) becomes B (Stationary).
        touches_[static_cast<std::size_t>(kept++)] = t;
    }
    touchCount_ = kept;
    beganThisFrame_ = {};
    deferredCount_ = 0;
}

void InputSystem::Latch() {
    // Marked before any other work, so queries made by sources or joysticks during the latch
    // return at once instead of entering Latch again. A source that reads input while pumping
    // therefore still sees the previous frame's state.
    latchedFrame_ = world_.time().frameCount;
    ++latchCount_;
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Pump(*this);
    if (tap_ != nullptr) tap_->OnLatch(latchCount_ - 1, queue_);

    BeginFrameState();
    nextCarry_.clear();
    // Carried events are older than the queue, so they go first. Events that must wait again go to
    // nextCarry_, since appending to carry_ would invalidate this loop; the swap below hands them
    // to the next latch.
    for (const InputEvent& e : carry_) Apply(e, nextCarry_);
    // A source or handler could push while we fold; index, not iterator.
    for (std::size_t i = 0; i < queue_.size(); ++i) Apply(queue_[i], nextCarry_);
    queue_.clear();
    carry_.swap(nextCarry_);
    ComputeEffectiveMouse();

    // Joysticks come last because they read the folded touches, real mouse, keys and analog axes.
    for (std::size_t i = 0; i < joysticks_.size(); ++i) joysticks_[i]->Process(*this);
}

void InputSystem::Apply(const InputEvent& e, std::vector<InputEvent>& deferred) {
    switch (e.type) {
        case InputEventType::KeyDown: {
            const auto k = static_cast<KeyCode>(e.code);
            if (!ValidKey(k)) return;
            const auto i = static_cast<std::size_t>(e.code);
            // An edge is raised only on a change of state, so auto-repeated KeyDown events give a
            // single down. A press and release within one latch leave both down and up set, with
            // held false.
            if (!keyHeld_[i]) {
                keyHeld_[i] = true;
                keyDown_[i] = true;
            }
            return;
        }
        case InputEventType::KeyUp: {
            const auto k = static_cast<KeyCode>(e.code);
            if (!ValidKey(k)) return;
            const auto i = static_cast<std::size_t>(e.code);
            if (keyHeld_[i]) {
                keyHeld_[i] = false;
                keyUp_[i] = true;
            }
            return;
        }
        case InputEventType::MouseDown:
            // The position is taken before the button check, so an unsupported button still moves
            // the pointer.
            realMousePosition_ = e.position;
            if (!ValidButton(e.code)) return;
            if (!realMouse_.held[static_cast<std::size_t>(e.code)]) {
                realMouse_.held[static_cast<std::size_t>(e.code)] = true;
                realMouse_.down[static_cast<std::size_t>(e.code)] = true;
            }
            return;
        case InputEventType::MouseUp:
            realMousePosition_ = e.position;
            if (!ValidButton(e.code)) return;
            if (realMouse_.held[static_cast<std::size_t>(e.code)]) {
                realMouse_.held[static_cast<std::size_t>(e.code)] = false;
                realMouse_.up[static_cast<std::size_t>(e.code)] = true;
            }
            return;
        case InputEventType::MouseMove:
            realMousePosition_ = e.position;
            return;
        case InputEventType::MouseWheel:
            scroll_ += e.position;
            return;
        case InputEventType::TouchBegan:
        case InputEventType::TouchMoved:
        case InputEventType::TouchEnded:
        case InputEventType::TouchCanceled:
            ApplyTouch(e, deferred);
            return;
        case InputEventType::Acceleration:
            acceleration_ = e.vector;
            return;
        case InputEventType::Gyro:
            gyro_.rotationRate = e.vector;
            gyro_.attitude = e.attitude;
            return;
        case InputEventType::Analog:
            if (e.code >= 0 && e.code < kAnalogAxisCount) analog_[static_cast<std::size_t>(e.code)] = e.value;
            return;
        case InputEventType::FocusLost:
            ++focusLosses_;
            ReleaseEverything();
            return;
    }
}

bool InputSystem::IsDeferred(int fingerId) const {
    for (int i = 0; i < deferredCount_; ++i) {
        if (deferredIds_[static_cast<std::size_t>(i)] == fingerId) return true;
    }
    return false;
}

int InputSystem::TouchIndex(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId) return i;
    }
    return -1;
}

// Shows at most one step of a finger's press and release per frame, and holds back the rest in
// order. If Began, Ended, Began, Ended of one finger arrive together, the first latch shows Began
// and defers three events. The second shows Ended and defers two, as the id is still listed. The
// third drops the old touch, shows the new Began and defers the last Ended, which the fourth
// shows.
void InputSystem::ApplyTouch(const InputEvent& e, std::vector<InputEvent>& deferred) {
    const auto defer = [&] {
        deferred.push_back(e);
        if (!IsDeferred(e.code) && deferredCount_ < kMaxTouches) deferredIds_[static_cast<std::size_t>(deferredCount_++)] = e.code;
    };
    // Once one event of a finger waits for the next frame, its later events wait behind it.
    if (IsDeferred(e.code)) {
        defer();
        return;
    }
    const int index = TouchIndex(e.code);
    if (e.type == InputEventType::TouchBegan) {
        if (index >= 0) {
            // A finger id can only begin again after its end has been seen.
            defer();
            return;
        }
        if (touchCount_ >= kMaxTouches) return;  // more fingers than any device reports
        const auto slot = static_cast<std::size_t>(touchCount_++);
        touches_[slot] = Touch{e.code, TouchPhase::Began, e.position, {}};
        beganThisFrame_[slot] = true;
        return;
    }
    if (index < 0) return;  // an end or move of a finger we never saw begin
    const auto slot = static_cast<std::size_t>(index);
    Touch& t = touches_[slot];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        defer();
        return;
    }
    if (e.type == InputEventType::TouchMoved) {
        // A finger that began this frame stays Began with a zero delta, and only its position
        // follows. For an older one the moves add up: x going 100, 104, 110 leaves a delta of 10.
        if (!beganThisFrame_[slot]) {
            t.deltaPosition += e.position - t.position;
            t.phase = TouchPhase::Moved;
        }
        t.position = e.position;
        return;
    }
    // Ended or canceled: a finger that began this very frame shows its end next frame, so
    // every reader sees both the press and the release.
    if (beganThisFrame_[slot]) {
        defer();
        return;
    }
    // The last stretch before the lift still counts as movement of this frame.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    t.phase = e.type == InputEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
}

// Keys and buttons get a normal up edge, so code waiting for a release still sees it; a late KeyUp
// then finds the key not held and adds no second edge. Touches become Canceled unless already
// Ended, and leave at the next latch. Sensors and pointer position keep their values.
void InputSystem::ReleaseEverything() {
    for (std::size_t i = 0; i < keyHeld_.size(); ++i) {
        if (keyHeld_[i]) {
            keyHeld_[i] = false;
            keyUp_[i] = true;
        }
    }
    for (std::size_t b = 0; b < realMouse_.held.size(); ++b) {
        if (realMouse_.held[b]) {
            realMouse_.held[b] = false;
            realMouse_.up[b] = true;
        }
    }
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
    analog_ = {};
}

// Starts from a copy of the real mouse, so simulation never alters what the real-mouse queries
// return. With no real button pressed, a tap gives held and down in its first frame, then up
// without held in the frame it ends. Once no touch is left, the position returns to the real
// pointer's.
void InputSystem::ComputeEffectiveMouse() {
    mouse_ = realMouse_;
    mousePosition_ = realMousePosition_;
    if (!simulateMouse_ || touchCount_ == 0) return;
    const Touch& first = touches_[0];
    const bool ended = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
    mousePosition_ = first.position;
    mouse_.held[0] = mouse_.held[0] || !ended;
    mouse_.down[0] = mouse_.down[0] || first.phase == TouchPhase::Began;
    mouse_.up[0] = mouse_.up[0] || ended;
}

// ---------------------------------------------------------------- queries

bool InputSystem::GetKey(KeyCode key) {
    EnsureLatched();
    return ValidKey(key) && keyHeld_[static_cast<std::size_t>(key)];
}
bool InputSystem::GetKeyDown(KeyCode key) {
    EnsureLatched();
    return ValidKey(key) && keyDown_[static_cast<std::size_t>(key)];
}
bool InputSystem::GetKeyUp(KeyCode key) {
    EnsureLatched();
    return ValidKey(key) && keyUp_[static_cast<std::size_t>(key)];
}
bool InputSystem::anyKey() {
    EnsureLatched();
    // Reads the effective mouse, so a simulated touch counts as a key too.
    return keyHeld_.any() || mouse_.held[0] || mouse_.held[1] || mouse_.held[2];
}
bool InputSystem::anyKeyDown() {
    EnsureLatched();
    return keyDown_.any() || mouse_.down[0] || mouse_.down[1] || mouse_.down[2];
}

bool InputSystem::GetMouseButton(int button) {
    EnsureLatched();
    return ValidButton(button) && mouse_.held[static_cast<std::size_t>(button)];
}
bool InputSystem::GetMouseButtonDown(int button) {
    EnsureLatched();
    return ValidButton(button) && mouse_.down[static_cast<std::size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) {
    EnsureLatched();
    return ValidButton(button) && mouse_.up[static_cast<std::size_t>(button)];
}
Vector2 InputSystem::mousePosition() {
    EnsureLatched();
    return mousePosition_;
}
Vector2 InputSystem::mouseScrollDelta() {
    EnsureLatched();
    return scroll_;
}
bool InputSystem::GetRealMouseButton(int button) {
    EnsureLatched();
    return ValidButton(button) && realMouse_.held[static_cast<std::size_t>(button)];
}
bool InputSystem::GetRealMouseButtonDown(int button) {
    EnsureLatched();
    return ValidButton(button) && realMouse_.down[static_cast<std::size_t>(button)];
}
bool InputSystem::GetRealMouseButtonUp(int button) {
    EnsureLatched();
    return ValidButton(button) && realMouse_.up[static_cast<std::size_t>(button)];
}
Vector2 InputSystem::realMousePosition() {
    EnsureLatched();
    return realMousePosition_;
}

int InputSystem::touchCount() {
    EnsureLatched();
    return touchCount_;
}
const Touch& InputSystem::GetTouch(int index) {
    EnsureLatched();
    assert(index >= 0 && index < touchCount_);
    // The reference points into the live touch array, which the next latch rewrites; copy the
    // Touch to keep it longer.
    return touches_[static_cast<std::size_t>(index)];
}
const Touch* InputSystem::FindTouch(int fingerId) {
    EnsureLatched();
    const int i = TouchIndex(fingerId);
    return i < 0 ? nullptr : &touches_[static_cast<std::size_t>(i)];
}

Vector3 InputSystem::acceleration() {
    EnsureLatched();
    return acceleration_;
}
const Gyroscope& InputSystem::gyro() {
    EnsureLatched();
    // Gyro events update gyro_ even while it is disabled; the flag only selects what readers get,
    // so enabling shows the latest reading at once.
    return gyro_.enabled ? gyro_ : disabledGyro_;
}
float InputSystem::GetAnalog(AnalogAxis axis) {
    EnsureLatched();
    const int a = static_cast<int>(axis);
    return (a >= 0 && a < kAnalogAxisCount) ? analog_[static_cast<std::size_t>(a)] : 0.0f;
}

// ---------------------------------------------------------------- joysticks

void InputSystem::RegisterJoystick(Joystick* joystick) {
    // A second entry would run Process twice per latch. Registration order also decides which of
    // two overlapping joysticks gets to claim a new pointer first.
    if (std::find(joysticks_.begin(), joysticks_.end(), joystick) == joysticks_.end()) joysticks_.push_back(joystick);
}

void InputSystem::UnregisterJoystick(Joystick* joystick) { std::erase(joysticks_, joystick); }

Joystick* InputSystem::FindJoystick(std::string_view name) const {
    for (Joystick* j : joysticks_) {
        if (j->name() == name) return j;
    }
    return nullptr;
}

}  // namespace Engine
