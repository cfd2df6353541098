#pragma once
// The colours the shop and the energy bar share, so every popup reads as one family. The currency
// colours are the game's own: a gem, coin or XP reads the same in the field, the bag, the lobby,
// the shops and the stage's popups.
#include "platform/math/color.h"

namespace VeldmarkStudio::Brannock::ShopLook {

inline constexpr Engine::Color kPanel{0.17f, 0.19f, 0.26f, 1.0f};
inline constexpr Engine::Color kSlot{0.20f, 0.23f, 0.30f, 1.0f};
inline constexpr Engine::Color kText{0.96f, 0.96f, 0.94f, 1.0f};
inline constexpr Engine::Color kMuted{0.66f, 0.70f, 0.78f, 1.0f};
inline constexpr Engine::Color kInk{0.10f, 0.10f, 0.12f, 1.0f};
inline constexpr Engine::Color kCoin{1.0f, 0.80f, 0.25f, 1.0f};
// The sky blue of the gem message (69, 177, 255).
inline constexpr Engine::Color kGem{69.0f / 255.0f, 177.0f / 255.0f, 1.0f, 1.0f};
// Gem shapes drawn on a light fill: their rim and letter.
inline constexpr Engine::Color kGemEdge{0.10f, 0.36f, 0.62f, 1.0f};
inline constexpr Engine::Color kGemGlyph{0.04f, 0.18f, 0.34f, 1.0f};
inline constexpr Engine::Color kXp{0.62f, 0.90f, 0.40f, 1.0f};
inline constexpr Engine::Color kEnergy{1.0f, 0.62f, 0.20f, 1.0f};
inline constexpr Engine::Color kBuy{0.25f, 0.72f, 0.38f, 1.0f};
inline constexpr Engine::Color kStrike{0.85f, 0.35f, 0.35f, 1.0f};

// Rounded white shapes for sheets, cards and buttons (the colour comes from the image).
inline constexpr const char* kCardSprite = "Shop/Card";
inline constexpr const char* kButtonSprite = "Shop/Button";
// Registers them with the current sprite registry, once.
void EnsureSprites();

}  // namespace VeldmarkStudio::Brannock::ShopLook
