/*
 * Resolves a named sprite to an id and sizes the element from the sprite's definition. The name is
 * what is kept; the id is a cache tied to the registry version it was looked up in, so a changed
 * registry leads to a new lookup at the next spriteId() call, which both size methods go through.
 */
#include "platform/ui/image.h"

#include <string>

#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/runtime/game_object.h"

namespace Engine::UI {

Image::Image(std::string_view spriteName, Color c) : Graphic(GraphicKind::Image, c), sprite_(spriteName) {}

// The cached id and its version are left out, so the copy does its own lookup.
Image::Image(const Image& other)
    : Graphic(other),
      sprite_(other.sprite_),
      type_(other.type_),
      fillMethod_(other.fillMethod_),
      fillAmount_(other.fillAmount_),
      fillOrigin_(other.fillOrigin_),
      fillClockwise_(other.fillClockwise_),
      preserveAspect_(other.preserveAspect_) {}

void Image::SetSprite(std::string_view name) {
    if (name == sprite_) return;
    sprite_.assign(name);
    spriteId_ = kNoSprite;
    resolvedVersion_ = 0;
}

SpriteId Image::spriteId() const {
    if (sprite_.empty()) return kNoSprite;
    const SpriteRegistry* reg = SpriteRegistry::Current();
    if (reg == nullptr) return kNoSprite;
    if (resolvedVersion_ != reg->version()) {
        spriteId_ = reg->Find(sprite_);
        resolvedVersion_ = reg->version();
    }
    return spriteId_;
}

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

Vector2 Image::nativeSize() const {
    const SpriteRegistry* reg = SpriteRegistry::Current();
    const SpriteDef* def = reg != nullptr ? reg->Get(spriteId()) : nullptr;
    return def != nullptr ? def->size : Vector2{};
}

void Image::SetNativeSize(float scale) {
    const SpriteRegistry* reg = SpriteRegistry::Current();
    const SpriteDef* def = reg != nullptr ? reg->Get(spriteId()) : nullptr;
    if (def == nullptr) {
        const std::string owner = gameObject() != nullptr ? gameObject()->name() : std::string();
        Debug::LogError("image \"" + owner + "\": sprite \"" + sprite_ + "\" is not registered; size left as it is");
        return;
    }
    RectTransform& r = rectTransform() != nullptr ? *rectTransform() : RequireRectTransform(*this);
    // With both anchors on one point the anchor area is empty, so sizeDelta is the whole size: 40
    // by 60 at scale 2.5 gives 100 by 150.
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta({def->size.x * scale, def->size.y * scale});
}

}  // namespace Engine::UI
