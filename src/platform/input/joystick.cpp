/*
 * Drives an on-screen stick dragged by one finger or the mouse, with keyboard and controller as
 * fallbacks. Awake registers it with the world's InputSystem, whose latch calls Process; that
 * follows or captures a pointer and stores the shaped result in axes_. The axes and held queries
 * force the latch first, so they answer for the current frame. Area and rest position are
 * fractions of the screen and the radius a fraction of its height, while center_ and knob_ are in
 * pixels.
 */
#include "platform/input/joystick.h"

#include <string>

#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/world.h"

namespace Engine {

namespace {
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

Joystick* FindOrWarn(std::string_view name) {
    Joystick* j = Joystick::Find(name);
    if (j == nullptr) Debug::LogWarning("no joystick named \"" + std::string(name) + "\"");
    return j;
}
}  // namespace

Joystick::Joystick(std::string name) : name_(std::move(name)) {}

// Copies the settings only. Registration, captured pointer and deflection are left out, so a clone
// does not share the original's finger; its own Awake registers it.
Joystick::Joystick(const Joystick& other)
    : Component(other),
      name_(other.name_),
      area_(other.area_),
      radius_(other.radius_),
      deadZone_(other.deadZone_),
      floating_(other.floating_),
      keyboard_(other.keyboard_),
      controller_(other.controller_),
      restPosition_(other.restPosition_),
      hasRestPosition_(other.hasRestPosition_),
      disabled_(other.disabled_) {}

Joystick::~Joystick() {
    if (input_ != nullptr) input_->UnregisterJoystick(this);
}

std::unique_ptr<Component> Joystick::Clone() const { return CloneAs(*this); }

void Joystick::Awake() {
    World* world = World::CurrentOrNull();
    if (world == nullptr) return;
    input_ = &InputSystem::Install(*world);
    input_->RegisterJoystick(this);
}

void Joystick::OnDisable() { Release(); }

void Joystick::OnDestroy() {
    if (input_ != nullptr) input_->UnregisterJoystick(this);
    input_ = nullptr;
}

Joystick* Joystick::Find(std::string_view name) {
    InputSystem* input = InputSystem::Current();
    return input == nullptr ? nullptr : input->FindJoystick(name);
}

float Joystick::GetHorizontalAxis(std::string_view name) {
    const Joystick* j = Find(name);
    return j == nullptr ? 0.0f : j->horizontalAxis();
}

float Joystick::GetVerticalAxis(std::string_view name) {
    const Joystick* j = Find(name);
    return j == nullptr ? 0.0f : j->verticalAxis();
}

bool Joystick::GetJoystickState(std::string_view name) {
    const Joystick* j = Find(name);
    return j != nullptr && j->isHeld();
}

void Joystick::DisableJoystick(std::string_view name) {
    if (Joystick* j = FindOrWarn(name)) j->Disable();
}

void Joystick::EnableJoystick(std::string_view name) {
    if (Joystick* j = FindOrWarn(name)) j->Enable();
}

Vector2 Joystick::axes() const {
    if (input_ != nullptr) input_->EnsureLatched();
    return axes_;
}

bool Joystick::isHeld() const {
    if (input_ != nullptr) input_->EnsureLatched();
    return pointerId_ != kNoPointer;
}

void Joystick::Disable() {
    disabled_ = true;
    Release();
}

// The upper limit keeps the divisor 1 - deadZone_ in Shape at 0.05 or more.
void Joystick::SetDeadZone(float fraction) { deadZone_ = Mathf::Clamp(fraction, 0.0f, 0.95f); }

void Joystick::SetScreenArea(Rect pixels) {
    const Vector2 s = ScreenSize();
    // On a 1920 x 1080 screen, an area of 960 x 540 pixels is stored as 0.5 x 0.5, so it scales
    // with later size changes.
    area_ = Rect(pixels.x / s.x, pixels.y / s.y, pixels.width / s.x, pixels.height / s.y);
}

Vector2 Joystick::restPosition() const { return hasRestPosition_ ? restPosition_ : area_.center(); }

float Joystick::radiusPixels() const { return radius_ * static_cast<float>(Screen::height()); }

Vector2 Joystick::centerPixels() const {
    if (isHeld()) return center_;
    const Vector2 r = restPosition();
    const Vector2 s = ScreenSize();
    return {r.x * s.x, r.y * s.y};
}

Vector2 Joystick::knobPixels() const {
    if (!isHeld()) return centerPixels();
    // knob_ keeps the raw pointer position, which may lie far outside the rim; only the returned
    // point is limited to the radius.
    return center_ + Vector2::ClampMagnitude(knob_ - center_, radiusPixels());
}

void Joystick::Release() {
    // center_ and knob_ can stay as they are, because the next capture sets both.
    pointerId_ = kNoPointer;
    axes_ = {};
}

// Keeps one finger, or the mouse, from driving two joysticks whose areas overlap.
bool Joystick::ClaimedByOther(const InputSystem& input, int pointerId) const {
    for (const Joystick* j : input.joysticks()) {
        if (j != this && j->pointerId_ == pointerId) return true;
    }
    return false;
}

bool Joystick::TryCapture(InputSystem& input) {
    const Vector2 s = ScreenSize();
    const Rect pixels(area_.x * s.x, area_.y * s.y, area_.width * s.x, area_.height * s.y);
    const IPointerBlocker* blocker = input.pointerBlocker();
    const auto takes = [&](Vector2 p, int id) {
        return pixels.Contains(p) && !ClaimedByOther(input, id) && (blocker == nullptr || !blocker->IsPointerOverUi(p));
    };
    Vector2 at{};
    bool found = false;
    const int n = input.touchCount();
    for (int i = 0; i < n && !found; ++i) {
        const Touch& t = input.GetTouch(i);
        // Only a touch that starts inside the area captures the stick; a finger sliding in from
        // elsewhere does not.
        if (t.phase == TouchPhase::Began && takes(t.position, t.fingerId)) {
            pointerId_ = t.fingerId;
            at = t.position;
            found = true;
        }
    }
    // The mouse is considered only in a frame without touches, and through the real-mouse queries,
    // so a touch is not taken a second time as a simulated click.
    if (!found && n == 0 && input.GetRealMouseButtonDown(0) && takes(input.realMousePosition(), kMousePointer)) {
        pointerId_ = kMousePointer;
        at = input.realMousePosition();
        found = true;
    }
    if (!found) return false;
    // A floating stick is centred under the press and starts with zero deflection. A fixed one
    // keeps its rest centre, so an off-centre press deflects it at once.
    if (floating_) {
        center_ = at;
    } else {
        const Vector2 r = restPosition();
        center_ = {r.x * s.x, r.y * s.y};
    }
    knob_ = at;
    return true;
}

// Rescales the range beyond the dead zone to 0..1, so output grows from zero at its edge without a
// jump. With a dead zone of 0.2, (0.36, 0.48) has length 0.6, which maps to (0.6 - 0.2) / 0.8 =
// 0.5 and gives (0.3, 0.4). The tiny limit avoids dividing by zero when the dead zone is 0.
Vector2 Joystick::Shape(Vector2 deflection) const {
    const float m = deflection.magnitude();
    if (m <= deadZone_ || m < 1e-6f) return {};
    const float clamped = m > 1.0f ? 1.0f : m;
    const float scaled = (clamped - deadZone_) / (1.0f - deadZone_);
    return deflection * (scaled / m);
}

void Joystick::Process(InputSystem& input) {
    if (disabled_ || !isActiveAndEnabled()) {
        Release();
        return;
    }
    // Follow the pointer that holds the stick; let go the moment it lifts.
    if (pointerId_ == kMousePointer) {
        if (!input.GetRealMouseButton(0)) {
            Release();
        } else {
            knob_ = input.realMousePosition();
        }
    } else if (pointerId_ != kNoPointer) {
        const Touch* t = input.FindTouch(pointerId_);
        if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            Release();
        } else {
            knob_ = t->position;
        }
    }
    // Also reached right after a release above, so another finger can take over in the same frame.
    // Keys and controller count only while no pointer holds the stick.
    if (pointerId_ == kNoPointer && !TryCapture(input)) {
        Vector2 v{};
        if (keyboard_) {
            const bool right = input.GetKey(KeyCode::D) || input.GetKey(KeyCode::RightArrow);
            const bool left = input.GetKey(KeyCode::A) || input.GetKey(KeyCode::LeftArrow);
            const bool up = input.GetKey(KeyCode::W) || input.GetKey(KeyCode::UpArrow);
            const bool down = input.GetKey(KeyCode::S) || input.GetKey(KeyCode::DownArrow);
            v = Vector2(static_cast<float>(right) - static_cast<float>(left), static_cast<float>(up) - static_cast<float>(down));
            // Diagonals push as far as a drag to the rim does.
            v = v.normalized();
        }
        // The controller is read only when the keys give nothing, which includes opposite keys
        // cancelling. Its input passes through the dead zone; key input does not.
        if (v == Vector2{} && controller_) {
            v = Shape(Vector2(input.GetAnalog(AnalogAxis::LeftStickX), input.GetAnalog(AnalogAxis::LeftStickY)));
        }
        axes_ = v;
        return;
    }
    // With a radius of 108 pixels and a dead zone of 0.2, a 54 pixel drag is 0.5 before shaping
    // and 0.375 after.
    axes_ = Shape((knob_ - center_) / radiusPixels());
}

}  // namespace Engine
