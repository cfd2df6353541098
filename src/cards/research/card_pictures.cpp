/*
 * Generates sprites in code and puts them in the sprite registry: one lettered tile per card, and
 * a fixed set of marks for the research screens. RegisterCardPictures joins the colour from
 * FamilyColor to the letters from Initials. Both register functions start from Shape and adjust
 * the result before handing it over. Artwork has to be registered before the card pictures,
 * because a tile is made for any card whose sprite name is not found.
 */
#include "cards/research/card_pictures.h"

#include <cctype>
#include <string>

#include "cards/card_setting.h"
#include "economy/shop_look.h"
#include "platform/ui/sprite_registry.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::UI::SpriteDef;
using Engine::UI::SpriteShape;

// A type that is neither gun, ammunition nor character falls through to the blue at the end.
Color FamilyColor(CardSetting::CardType type) {
    if (CardSetting::IsGunCard(type)) return {0.86f, 0.42f, 0.25f, 1.0f};
    if (CardSetting::IsAmmoCard(type)) return {0.93f, 0.74f, 0.22f, 1.0f};
    if (CardSetting::IsCharacterCard(type)) return {0.40f, 0.72f, 0.42f, 1.0f};
    return {0.28f, 0.62f, 0.90f, 1.0f};
}

// "Quick Trigger" -> "QT"; one word gives its first two letters.
std::string Initials(const std::string& title) {
    std::string out;
    // True while the next character would open a word; it starts true so that the first word
    // counts without a space before it.
    bool start = true;
    for (const char c : title) {
        // The cast matters for bytes above 127: where char is signed they are negative, and the
        // character functions are undefined for such values.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            start = true;
            continue;
        }
        if (start && std::isalnum(static_cast<unsigned char>(c)) != 0) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Cleared even when the character was not a letter or digit, so a word that opens with
        // punctuation adds no initial.
        start = false;
        // Two letters are enough, so a third word is never reached.
        if (out.size() == 2) break;
    }
    // "Rapid" yields "R" above and becomes "Ra" here; a title of one letter stays as it is.
    if (out.size() == 1 && title.size() > 1) out += static_cast<char>(std::tolower(static_cast<unsigned char>(title[1])));
    // Covers an empty title and one in which no word opens with a letter or digit.
    return out.empty() ? "?" : out;
}

// Border and glyph keep SpriteDef's defaults until the caller sets them.
SpriteDef Shape(const char* name, float w, float h, SpriteShape shape, Color color, float radius = 8.0f) {
    SpriteDef def;
    def.name = name;
    def.size = {w, h};
    def.shape = shape;
    def.color = color;
    def.cornerRadius = radius;
    return def;
}

}  // namespace

void RegisterCardPictures(Engine::UI::SpriteRegistry& registry, const std::vector<CardSetting*>& cards) {
    for (const CardSetting* card : cards) {
        if (card == nullptr || card->Sprite().empty() || registry.Find(card->Sprite()) != Engine::UI::kNoSprite) continue;
        const Color base = FamilyColor(card->Type());
        SpriteDef def = Shape(card->Sprite().c_str(), kCardPictureSize, kCardPictureSize, SpriteShape::RoundedRectangle, base, 14.0f);
        // The edge is the family colour at 45 percent brightness, still opaque: a blue of 0.90
        // becomes 0.405.
        def.borderColor = {base.r * 0.45f, base.g * 0.45f, base.b * 0.45f, 1.0f};
        def.borderWidth = 4.0f;
        // The name stands in for an empty title; if both are empty the tile shows "?".
        def.glyph = Initials(card->Title().empty() ? card->Name() : card->Title());
        def.glyphColor = {0.06f, 0.07f, 0.10f, 1.0f};
        def.glyphScale = 0.45f;
        registry.Register(def);
    }
}

// Unlike the card pictures, these are registered without first asking whether the name is taken.
void RegisterResearchSprites(Engine::UI::SpriteRegistry& registry) {
    SpriteDef cell = Shape("Research/Cell", 108, 112, SpriteShape::RoundedRectangle, {0.93f, 0.94f, 0.97f, 1.0f}, 12.0f);
    registry.Register(cell);
    // Has the cell's size and corners, so it covers one exactly, and at 0.78 alpha the cell stays
    // faintly visible beneath.
    SpriteDef lock = Shape("Research/Lock", 108, 112, SpriteShape::RoundedRectangle, {0.05f, 0.06f, 0.09f, 0.78f}, 12.0f);
    registry.Register(lock);
    SpriteDef busy = Shape("Research/Busy", 34, 34, SpriteShape::Circle, {0.98f, 0.55f, 0.12f, 1.0f});
    busy.glyph = "R";
    busy.glyphColor = {1.0f, 1.0f, 1.0f, 1.0f};
    registry.Register(busy);
    registry.Register(Shape("Research/Bar", 32, 16, SpriteShape::RoundedRectangle, {1.0f, 1.0f, 1.0f, 1.0f}, 6.0f));
    SpriteDef box = Shape("Research/Box", 200, 120, SpriteShape::RoundedRectangle, {0.16f, 0.19f, 0.27f, 1.0f}, 14.0f);
    box.borderColor = {0.30f, 0.35f, 0.48f, 1.0f};
    box.borderWidth = 2.0f;
    registry.Register(box);
    SpriteDef coin = Shape("Research/Coin", 48, 48, SpriteShape::Circle, {0.95f, 0.76f, 0.19f, 1.0f});
    coin.borderColor = {0.54f, 0.42f, 0.06f, 1.0f};
    coin.borderWidth = 3.0f;
    coin.glyph = "C";
    coin.glyphColor = {0.35f, 0.26f, 0.0f, 1.0f};
    registry.Register(coin);
    // Takes its colours from ShopLook, so a change to the shop's gem shows up here too.
    SpriteDef gem = Shape("Research/Gem", 48, 48, SpriteShape::RoundedRectangle, ShopLook::kGem, 12.0f);
    gem.borderColor = ShopLook::kGemEdge;
    gem.borderWidth = 3.0f;
    gem.glyph = "G";
    gem.glyphColor = ShopLook::kGemGlyph;
    registry.Register(gem);
    registry.Register(Shape("Research/Soul", 64, 64, SpriteShape::Circle, {0.80f, 0.86f, 1.0f, 0.55f}));
    registry.Register(Shape("Research/Confetti", 16, 16, SpriteShape::Rectangle, {1.0f, 1.0f, 1.0f, 1.0f}));
}

}  // namespace VeldmarkStudio::Brannock
