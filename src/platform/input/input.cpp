/*
 * Looks up the current world's InputSystem at the time of the call and forwards to it, with a
 * neutral value standing in when there is none. Key and mouse reads go through Key and Mouse,
 * where Query picks held, down or up; the virtual buttons and named axes are built on those
 * helpers and so inherit the same null handling. No input state is kept here: the system latches
 * it on the first read of a frame.
 */
#include "platform/input/input.h"

#include <cassert>

#include "platform/runtime/screen.h"

namespace Engine::Input {

namespace {
// GetTouch and gyro return references, so their fallbacks need static storage. kNoTouch reads as
// finger 0 in phase Began; only touchCount() being 0 tells a caller that there is no touch.
const Touch kNoTouch{};
const Gyroscope kNoGyro{};

enum class Query { Held, Down, Up };

bool Key(KeyCode k, Query q) {
    InputSystem* in = InputSystem::Current();
    if (in == nullptr) return false;
    switch (q) {
        case Query::Held: return in->GetKey(k);
        case Query::Down: return in->GetKeyDown(k);
        case Query::Up: return in->GetKeyUp(k);
    }
    return false;
}

bool Mouse(int b, Query q) {
    InputSystem* in = InputSystem::Current();
    if (in == nullptr) return false;
    switch (q) {
        case Query::Held: return in->GetMouseButton(b);
        case Query::Down: return in->GetMouseButtonDown(b);
        case Query::Up: return in->GetMouseButtonUp(b);
    }
    return false;
}

// Each binding is tested on its own, so a click makes "Fire1" go down even while left ctrl is
// held. Mouse 0 includes the first touch while touch simulation is on. An unknown name asserts,
// and reads as false where asserts are compiled out.
bool Button(std::string_view name, Query q) {
    if (name == "Fire1") return Mouse(0, q) || Key(KeyCode::LeftControl, q);
    if (name == "Fire2") return Mouse(1, q) || Key(KeyCode::LeftAlt, q);
    if (name == "Fire3") return Mouse(2, q) || Key(KeyCode::LeftShift, q);
    if (name == "Jump") return Key(KeyCode::Space, q);
    if (name == "Submit") return Key(KeyCode::Return, q) || Key(KeyCode::KeypadEnter, q);
    if (name == "Cancel") return Key(KeyCode::Escape, q);
    assert(false && "unknown virtual button");
    return false;
}

// D alone gives 1 - 0 = 1, D with the right arrow is still 1, and A with D cancels to 0.
float KeyPair(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    const bool pos = Key(pos1, Query::Held) || Key(pos2, Query::Held);
    const bool neg = Key(neg1, Query::Held) || Key(neg2, Query::Held);
    return static_cast<float>(pos) - static_cast<float>(neg);
}
}  // namespace

bool GetKey(KeyCode key) { return Key(key, Query::Held); }
bool GetKeyDown(KeyCode key) { return Key(key, Query::Down); }
bool GetKeyUp(KeyCode key) { return Key(key, Query::Up); }
bool anyKey() {
    InputSystem* in = InputSystem::Current();
    return in != nullptr && in->anyKey();
}
bool anyKeyDown() {
    InputSystem* in = InputSystem::Current();
    return in != nullptr && in->anyKeyDown();
}

bool GetMouseButton(int button) { return Mouse(button, Query::Held); }
bool GetMouseButtonDown(int button) { return Mouse(button, Query::Down); }
bool GetMouseButtonUp(int button) { return Mouse(button, Query::Up); }
Vector2 mousePosition() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? Vector2{} : in->mousePosition();
}
Vector2 mouseScrollDelta() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? Vector2{} : in->mouseScrollDelta();
}

int focusLossCount() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? 0 : in->focusLossCount();
}

int touchCount() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? 0 : in->touchCount();
}
const Touch& GetTouch(int index) {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? kNoTouch : in->GetTouch(index);
}

Vector3 acceleration() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? Vector3{} : in->acceleration();
}
const Gyroscope& gyro() {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? kNoGyro : in->gyro();
}
void SetGyroEnabled(bool enabled) {
    // Without a system the request is dropped, not remembered: one installed later starts with its
    // gyroscope disabled.
    if (InputSystem* in = InputSystem::Current()) in->SetGyroEnabled(enabled);
}

float GetAnalog(AnalogAxis axis) {
    InputSystem* in = InputSystem::Current();
    return in == nullptr ? 0.0f : in->GetAnalog(axis);
}

float GetAxisRaw(std::string_view axisName) {
    float keys = 0.0f;
    AnalogAxis stick = AnalogAxis::LeftStickX;
    if (axisName == "Horizontal") {
        keys = KeyPair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    } else if (axisName == "Vertical") {
        keys = KeyPair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
        stick = AnalogAxis::LeftStickY;
    } else {
        assert(false && "unknown input axis");
        return 0.0f;
    }
    // Keys win over the stick: D with the stick at -0.4 gives 1. Keys that cancel count as none,
    // so A and D together leave the axis to the stick.
    return keys != 0.0f ? keys : GetAnalog(stick);
}

float GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }

bool GetButton(std::string_view buttonName) { return Button(buttonName, Query::Held); }
bool GetButtonDown(std::string_view buttonName) { return Button(buttonName, Query::Down); }
bool GetButtonUp(std::string_view buttonName) { return Button(buttonName, Query::Up); }

// On a screen 1080 high, 100 pixels from the top becomes y = 980; x is unchanged.
Vector2 WindowToScreen(float x, float yFromTop) { return {x, static_cast<float>(Screen::height()) - yFromTop}; }

}  // namespace Engine::Input
