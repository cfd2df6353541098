/*
 * Shows short texts that rise from world objects, and works out for each one where, how big and in
 * what colour it is drawn. Add claims an entry, stores its style index and world anchor and places
 * it at once. LateUpdate then ages the active entries, frees those that reach their lifetime and
 * lets Place recompute the others. OnEnable and OnDisable keep a process-wide list of managers,
 * through which a renderer reaches the entries. Styles sit in a small table whose slot 0 is the
 * fallback for unknown keys.
 */
#include "platform/damagetext/damage_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/camera/camera.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace Engine {

namespace {
// Holds raw pointers that own nothing, so a manager has to leave the list before it is destroyed.
std::vector<DamageTextManager*>& EnabledManagers() {
    static std::vector<DamageTextManager*> managers;
    return managers;
}
// Does nothing for a manager that is not listed, so OnDisable and the destructor may both call it.
void Forget(DamageTextManager* m) {
    auto& list = EnabledManagers();
    list.erase(std::remove(list.begin(), list.end(), m), list.end());
}

// Longest prefix of at most `max` bytes that does not split a UTF-8 character.
std::size_t CutUtf8(std::string_view text, std::size_t max) {
    if (text.size() <= max) return text.size();
    // text[n] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character and moves back: with max 31 and a three-byte character on bytes 30 to 32, n drops
    // from 31 to 30.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return n;
}

// Rises fast and settles slowly: 0.5 gives 0.875. Input outside 0 to 1 is clamped.
float OutCubic(float t) {
    const float u = 1.0f - Mathf::Clamp01(t);
    return 1.0f - u * u * u;
}
}  // namespace

DamageTextManager::DamageTextManager() {
    DamageTextStyle normal;
    SetStyle("default", normal);
    DamageTextStyle critical;
    critical.color = Color{1.0f, 0.92f, 0.1f, 1.0f};
    critical.endColor = Color{1.0f, 0.15f, 0.05f, 1.0f};
    critical.scale = 1.5f;
    critical.popScale = 1.8f;
    critical.lifetime = 1.2f;
    critical.rise = 1.6f;
    SetStyle("critical", critical);
}

// Copies the camera and the styles only. Entries and serial start fresh, so a clone shows no
// texts, and it joins the enabled list through its own OnEnable.
DamageTextManager::DamageTextManager(const DamageTextManager& other)
    : Component(other), camera_(other.camera_), styles_(other.styles_), styleCount_(other.styleCount_) {}

DamageTextManager::~DamageTextManager() { Forget(this); }

void DamageTextManager::SetCamera(Camera* camera) { camera_ = camera; }

Camera* DamageTextManager::camera() const { return camera_.get(); }

void DamageTextManager::SetStyle(std::string_view key, const DamageTextStyle& style) {
    for (int i = 0; i < styleCount_; ++i) {
        if (styles_[static_cast<std::size_t>(i)].key == key) {
            styles_[static_cast<std::size_t>(i)].style = style;
            return;
        }
    }
    assert(styleCount_ < kMaxStyles && "too many damage text styles");
    // With asserts compiled out a ninth key is dropped, and looking it up later gives slot 0.
    if (styleCount_ >= kMaxStyles) return;
    styles_[static_cast<std::size_t>(styleCount_++)] = NamedStyle{std::string(key), style};
}

int DamageTextManager::StyleIndex(std::string_view key) const {
    for (int i = 0; i < styleCount_; ++i) {
        if (styles_[static_cast<std::size_t>(i)].key == key) return i;
    }
    return 0;  // "default" is made first
}

const DamageTextStyle& DamageTextManager::Style(std::string_view key) const {
    return styles_[static_cast<std::size_t>(StyleIndex(key))].style;
}

bool DamageTextManager::Add(std::string_view text, Transform* target, std::string_view key) {
    if (target == nullptr || target->IsDestroying() || gameObject() == nullptr || !isActiveAndEnabled()) return false;
    // A free entry, or else the oldest one.
    DamageTextEntry* slot = &entries_[0];
    for (DamageTextEntry& e : entries_) {
        if (!e.active) {
            slot = &e;
            break;
        }
        // Compares the share of life used, not seconds: 0.6 s of a 1.0 s life is older than 0.6 s
        // of 1.2 s.
        if (e.age / e.lifetime > slot->age / slot->lifetime) slot = &e;
    }
    const int style = StyleIndex(key);
    const DamageTextStyle& s = styles_[static_cast<std::size_t>(style)].style;
    DamageTextEntry& e = *slot;
    // Resets the age and zeroes the 32-byte buffer, so a terminator follows the at most 31 bytes
    // copied in.
    e = DamageTextEntry{};
    e.active = true;
    e.length = static_cast<std::uint8_t>(CutUtf8(text, DamageTextEntry::kMaxText));
    std::memcpy(e.buffer.data(), text.data(), e.length);
    // Stored as an index, so replacing a style also changes texts already showing, except for
    // their lifetime and anchor, which are fixed here.
    e.style = style;
    e.lifetime = s.lifetime > 0.0f ? s.lifetime : 1.0f;
    e.anchor = target->position() + s.offset;
    // Spread numbers that come in a row a little to each side.
    e.jitter = static_cast<float>(static_cast<int>((serial_++ * 37u) % 41u) - 20);
    Camera* cam = camera_.get();
    // Makes the entry drawable now instead of after the next LateUpdate.
    Place(e, cam != nullptr ? cam : Camera::main());
    return true;
}

int DamageTextManager::activeCount() const {
    int n = 0;
    for (const DamageTextEntry& e : entries_) n += e.active ? 1 : 0;
    return n;
}

void DamageTextManager::Clear() {
    for (DamageTextEntry& e : entries_) e.active = false;
}

void DamageTextManager::Place(DamageTextEntry& e, Camera* camera) const {
    const DamageTextStyle& s = styles_[static_cast<std::size_t>(e.style)].style;
    const float u = Mathf::Clamp01(e.age / e.lifetime);
    e.worldPosition = e.anchor + Vector3::up() * (s.rise * OutCubic(u));
    // Starts at popScale and eases to 1 within popTime: "critical" begins at 1.5 * 1.8 = 2.7 and
    // settles at 1.5.
    const float pop = 1.0f + (s.popScale - 1.0f) * (1.0f - OutCubic(s.popTime > 0.0f ? e.age / s.popTime : 1.0f));
    e.scale = s.scale * pop;
    e.fontSize = s.fontSize;
    Color c = Color::Lerp(s.color, s.endColor, u);
    // With fadeStart 0.5, u = 0.75 gives half the alpha. The lower bound keeps the divisor away
    // from zero when fadeStart is close to 1.
    const float fade = u <= s.fadeStart ? 1.0f : 1.0f - (u - s.fadeStart) / Mathf::Max(1.0f - s.fadeStart, 1e-4f);
    c.a *= Mathf::Clamp01(fade);
    e.color = c;
    if (camera == nullptr) {
        e.onScreen = false;
        return;
    }
    const Vector3 p = camera->WorldToScreenPoint(e.worldPosition);
    e.screenPosition = Vector2{p.x + e.jitter, p.y};
    // Tests depth only; x and y are not compared with the screen edges.
    e.onScreen = p.z > 0.0f;
}

void DamageTextManager::LateUpdate() {
    const float dt = Time::deltaTime();
    Camera* cam = camera_.get();
    if (cam == nullptr) cam = Camera::main();
    for (DamageTextEntry& e : entries_) {
        if (!e.active) continue;
        e.age += dt;
        if (e.age >= e.lifetime) {
            e.active = false;
            continue;
        }
        Place(e, cam);
    }
}

void DamageTextManager::OnEnable() {
    auto& list = EnabledManagers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void DamageTextManager::OnDisable() {
    Forget(this);
    Clear();
}

const std::vector<DamageTextManager*>& DamageTextManager::Enabled() { return EnabledManagers(); }

}  // namespace Engine
