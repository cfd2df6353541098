/*
 * Registers the shop's two generated shapes, a card and a button, which differ only in size,
 * corner radius and border.
 */
#include "economy/shop_look.h"

#include "platform/ui/sprite_registry.h"

namespace VeldmarkStudio::Brannock::ShopLook {

void EnsureSprites() {
    Engine::UI::SpriteRegistry* registry = Engine::UI::SpriteRegistry::Current();
    // The card stands for both shapes, since they are registered together; a repeated call stops
    // here. Without a registry nothing is registered, and a later call can still do it.
    if (registry == nullptr || registry->Find(kCardSprite) != Engine::UI::kNoSprite) return;
    // White shapes, so that an image's colour is the colour seen.
    const auto shape = [&](const char* name, Engine::Vector2 size, float radius, Engine::Color border, float borderWidth) {
        Engine::UI::SpriteDef d;
        d.name = name;
        d.source = Engine::UI::SpriteSource::Generated;
        d.shape = Engine::UI::SpriteShape::RoundedRectangle;
        d.size = size;
        d.color = Engine::Color::white();
        d.cornerRadius = radius;
        d.borderColor = border;
        d.borderWidth = borderWidth;
        registry->Register(std::move(d));
    };
    shape(kCardSprite, {64, 64}, 16.0f, Engine::Color{1, 1, 1, 0.10f}, 2.0f);
    shape(kButtonSprite, {64, 48}, 12.0f, Engine::Color{0, 0, 0, 0.35f}, 3.0f);
}

}  // namespace VeldmarkStudio::Brannock::ShopLook
