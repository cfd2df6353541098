#pragma once
// The bar package: a bar with an integer current value and maximum, a filled renderer that
// draws it in a colour that can be changed, and a follow component that keeps the bar's
// screen position over a world object through a camera (the main one unless told otherwise).
// The three usually sit on one object; the renderer helper reads BarFilledRenderer::drawable()
// of every entry in BarFilledRenderer::Enabled() each frame.
//
// Screen positions are pixels of Engine::Screen with (0, 0) at the bottom left and y up, as
// the camera gives them.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine {

class Camera;
class GameObject;

// A value between 0 and a maximum. The value is stored as given (callers clamp if they want
// to), so setting the value before raising the maximum keeps it; only the fill is clamped.
class Bar final : public Component {
public:
    [[nodiscard]] int current() const { return current_; }
    void SetCurrent(int value) { current_ = value; }
    [[nodiscard]] int maximum() const { return maximum_; }
    void SetMaximum(int value) { maximum_ = value; }
    // current / maximum in 0..1 (0 while the maximum is 0 or less).
    [[nodiscard]] float fill() const;

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
    int current_ = 100;
    int maximum_ = 100;
};

// Keeps a screen position over a world object (plus offsets), refreshed every late update.
class BarFollowObject final : public Component {
public:
    void SetFollowObject(GameObject* target);
    [[nodiscard]] GameObject* followObject() const { return target_.get(); }
    // Added to the followed object's position before projecting (above the head, say).
    void SetWorldOffset(Vector3 offset) { worldOffset_ = offset; }
    [[nodiscard]] Vector3 worldOffset() const { return worldOffset_; }
    // Added on screen after projecting, in pixels.
    void SetScreenOffset(Vector2 offset) { screenOffset_ = offset; }
    [[nodiscard]] Vector2 screenOffset() const { return screenOffset_; }
    // The camera to project through (nullptr: the main camera).
    void SetCamera(Camera* camera);

    // Projects again now (late update does it every frame).
    void Refresh();
    [[nodiscard]] Vector2 screenPosition() const { return screenPosition_; }
    // False while there is nothing to follow, no camera, or the object is behind the camera.
    [[nodiscard]] bool onScreen() const { return onScreen_; }

    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    Ref<GameObject> target_;
    Ref<Camera> camera_;
    Vector3 worldOffset_{0.0f, 2.2f, 0.0f};
    Vector2 screenOffset_{};
    Vector2 screenPosition_{};
    bool onScreen_ = false;
};

enum class BarFillDirection : unsigned char { LeftToRight, RightToLeft, BottomToTop };

// What the renderer draws for one bar.
struct BarDrawable {
    bool visible = false;
    Vector2 center{};   // pixels, y up
    Vector2 size{};     // pixels
    float fill = 0.0f;  // 0..1 of the size along the direction
    BarFillDirection direction = BarFillDirection::LeftToRight;
    Color barColor = Color::white();
    Color backgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
    float opacity = 1.0f;  // times both colours' alpha (the renderer's own and its canvas groups')
};

class BarFilledRenderer final : public Component {
public:
    [[nodiscard]] Color barColor() const { return barColor_; }
    void SetBarColor(Color color) { barColor_ = color; }
    [[nodiscard]] Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    [[nodiscard]] Vector2 size() const { return size_; }
    void SetSize(Vector2 pixels) { size_ = pixels; }
    void SetDirection(BarFillDirection direction) { direction_ = direction; }
    // Where the bar sits when its object has no follow component (pixels, y up).
    void SetScreenPosition(Vector2 center) { screenPosition_ = center; }
    // A fade of this bar alone; the canvas groups above it (a head-up display fading in and
    // out) multiply in as well.
    [[nodiscard]] float opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }

    // The bar as it should be drawn now, from the Bar and BarFollowObject on its object.
    [[nodiscard]] BarDrawable drawable() const;

    // Every enabled renderer on an active object, in the order they were enabled.
    [[nodiscard]] static const std::vector<BarFilledRenderer*>& Enabled();

    BarFilledRenderer() = default;
    BarFilledRenderer(const BarFilledRenderer& other);
    ~BarFilledRenderer() override;
    BarFilledRenderer& operator=(const BarFilledRenderer&) = delete;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Awake() override;
    void Start() override;  // again: the bar parts may be added after the renderer
    void OnEnable() override;
    void OnDisable() override;

private:
    Bar* bar_ = nullptr;
    BarFollowObject* follow_ = nullptr;
    Color barColor_ = Color::green();
    Color backgroundColor_{0.0f, 0.0f, 0.0f, 0.6f};
    Vector2 size_{120.0f, 14.0f};
    Vector2 screenPosition_{};
    BarFillDirection direction_ = BarFillDirection::LeftToRight;
    float opacity_ = 1.0f;
};

}  // namespace Engine
