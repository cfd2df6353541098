#pragma once
// The floating damage-number package: a manager that shows short texts rising from world
// objects, projected through the camera it faces, each styled by a key ("critical" bigger and
// burning from yellow to red, "default" white), fading out over its lifetime. A manager keeps a
// fixed number of entries and reuses the oldest when full; nothing is allocated per number.
// Deactivating a manager's object clears it, so a pool of managers can hand them out again.
//
// The renderer helper draws every active entry of every manager in DamageTextManager::Enabled():
// entry text, screen position (pixels, y up), colour (alpha included) and scale.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class Camera;
class Transform;

struct DamageTextStyle {
    Color color = Color::white();     // at the start
    Color endColor = Color::white();  // at the end of its life
    float scale = 1.0f;
    float fontSize = 36.0f;              // pixels at scale 1
    float popScale = 1.4f;               // starts this much bigger and settles within `popTime`
    float popTime = 0.15f;
    float lifetime = 1.0f;               // seconds of game time
    float rise = 1.2f;                   // world units risen over the lifetime
    float fadeStart = 0.5f;              // fraction of the lifetime after which it fades out
    Vector3 offset{0.0f, 1.8f, 0.0f};    // from the target's position
};

struct DamageTextEntry {
    static constexpr std::size_t kMaxText = 31;  // bytes of UTF-8; longer texts are cut at a character

    bool active = false;
    std::array<char, kMaxText + 1> buffer{};
    std::uint8_t length = 0;
    int style = 0;
    float age = 0.0f;
    float lifetime = 1.0f;
    float jitter = 0.0f;          // sideways spread in pixels, so numbers in a row do not overlap
    Vector3 anchor{};             // where it started, in the world
    // Drawable state, refreshed every late update:
    Vector3 worldPosition{};
    Vector2 screenPosition{};
    bool onScreen = false;
    Color color = Color::white();
    float scale = 1.0f;
    float fontSize = 36.0f;

    [[nodiscard]] std::string_view text() const { return {buffer.data(), length}; }
};

class DamageTextManager final : public Component {
public:
    static constexpr int kCapacity = 24;
    static constexpr int kMaxStyles = 8;

    DamageTextManager();

    // The camera the numbers are projected through (nullptr: the main camera).
    void SetCamera(Camera* camera);
    [[nodiscard]] Camera* camera() const;

    // Shows `text` rising from `target`, styled by `key` (an unknown key uses "default").
    // Does nothing (false) while the manager's object is inactive or the target is missing.
    bool Add(std::string_view text, Transform* target, std::string_view key);

    // Sets or replaces a style; up to kMaxStyles keys.
    void SetStyle(std::string_view key, const DamageTextStyle& style);
    [[nodiscard]] const DamageTextStyle& Style(std::string_view key) const;

    [[nodiscard]] std::span<const DamageTextEntry> entries() const { return entries_; }
    [[nodiscard]] int activeCount() const;
    void Clear();

    // Every enabled manager on an active object.
    [[nodiscard]] static const std::vector<DamageTextManager*>& Enabled();

    DamageTextManager(const DamageTextManager& other);
    ~DamageTextManager() override;
    DamageTextManager& operator=(const DamageTextManager&) = delete;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct NamedStyle {
        std::string key;
        DamageTextStyle style;
    };
    [[nodiscard]] int StyleIndex(std::string_view key) const;
    void Place(DamageTextEntry& e, Camera* camera) const;

    Ref<Camera> camera_;
    std::array<NamedStyle, kMaxStyles> styles_{};
    int styleCount_ = 0;
    std::array<DamageTextEntry, kCapacity> entries_{};
    std::uint32_t serial_ = 0;
};

}  // namespace Engine
