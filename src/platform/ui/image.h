#pragma once
// A picture: a named sprite (from the SpriteRegistry) tinted with a colour, drawn whole or, when
// filled, only up to fillAmount (a bar or a radial gauge).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite_registry.h"

namespace Engine::UI {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image final : public Graphic {
public:
    Image() : Graphic(GraphicKind::Image, Color::white()) {}
    explicit Image(std::string_view spriteName, Color c = Color::white());
    Image(const Image& other);
    [[nodiscard]] std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // Sprite by name; "" draws a plain rectangle of the colour.
    [[nodiscard]] const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view name);
    // The sprite's id in the current world's registry (kNoSprite when it is not registered).
    [[nodiscard]] SpriteId spriteId() const;

    [[nodiscard]] ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0..1, how much of a filled image is shown.
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    [[nodiscard]] FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    [[nodiscard]] bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    // Sizes the element to the sprite's own pixel size times `scale` (anchors collapse to
    // anchorMin), so a card picture can be shown at 2.5 times its size. An unknown sprite logs
    // an error and leaves the size as it is.
    void SetNativeSize(float scale = 1.0f);
    // The sprite's own pixel size; (0, 0) while the sprite is not registered.
    [[nodiscard]] Vector2 nativeSize() const;

private:
    std::string sprite_;
    mutable SpriteId spriteId_ = kNoSprite;
    mutable std::uint64_t resolvedVersion_ = 0;  // registry version the id was looked up in
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace Engine::UI
