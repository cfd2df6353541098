// cards.json: the collection in collection order, each card with its effects.
#include <set>

#include "content/loaders.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

using G = GlobalDataController;
using CT = CardSetting::CardType;

// The family a collection index must hold, and (for guns, ammunition and characters) its exact type.
struct Slot {
    // Carries its article because it is put straight into the message "index 10 must hold a gun
    // card".
    const char* family;
    int first;  // lowest type of the family
    int last;   // highest type
    int exact;  // -1: any type of the family
};

// Maps a collection index to the types allowed there. With guns starting at 9, index 11 must hold
// type 100 + 11 - 9 = 102. Upgrade cards may stand in any order, so they have no exact type.
Slot SlotOf(int index) {
    if (index < G::GunCardStartIndex) return {"an upgrade card", 0, 99, -1};
    if (index < G::AmmoCardStartIndex) return {"a gun card", 100, 199, 100 + index - G::GunCardStartIndex};
    if (index < G::CharacterCardStartIndex) return {"an ammunition card", 200, 299, 200 + index - G::AmmoCardStartIndex};
    return {"a character card", 300, 399, 300 + index - G::CharacterCardStartIndex};
}

// 16 cards before the characters plus 14 characters make 30, in step with the ranges spelled out
// in the size error below.
constexpr int kCollectionSize = G::CharacterCardStartIndex + G::ModelTypeCount;

[[nodiscard]] bool IsCardEffect(int t) { return (t >= 0 && t <= 13) || (t >= 100 && t <= 299); }

}  // namespace

// Reads one effect for a card or a monster; `owner` decides which types are legal. The pack owns
// the result and the caller gets a borrowed pointer, which is never null: a faulty effect is
// stored as well, and the error list tells that the load went wrong.
CardProperty* ReadProperty(const Json& object, const std::string& file, const std::string& record, EffectOwner owner,
                           ContentPack& pack, Errors& errors) {
    auto property = std::make_unique<CardProperty>();
    RecordReader r(errors, file, record, object);
    r.GetEnum("type", property->type, CardProperty::TryParseType, CardProperty::TypeName, true);
    r.Get("value", property->value, {-1000, 1000});
    r.Get("title", property->title);
    r.Get("icon", property->icon);
    r.Get("valueByLevel", property->valueByLevel, {-1000, 1000});
    r.Get("fomula", property->fomula);
    r.Get("increasedValuePerLevelUp", property->increasedValuePerLevelUp, {-100.0f, 100.0f});
    r.Get("descripsion", property->descripsion);
    r.Finish();

    // With a missing or unknown type, the rules below judge the default type the record was
    // created with.
    const int t = static_cast<int>(property->type);
    if (owner == EffectOwner::Card && !IsCardEffect(t)) {
        r.Fail("type", CardProperty::TypeName(property->type) + " is a monster's resistance, not a card effect");
    }
    // Type 400 is the lowest that passes for a monster.
    if (owner == EffectOwner::Monster && t < 400) {
        r.Fail("type", CardProperty::TypeName(property->type) + " is a card effect; monsters carry resistances (400-600)");
    }
    // Zero passes; only a positive value is refused.
    if (owner == EffectOwner::Monster && property->value > 0) {
        r.Fail("value", "a resistance is a negative percentage, got " + std::to_string(property->value));
    }
    // Growing the vector moves the unique_ptrs, not the effects, so pointers returned earlier stay
    // valid.
    pack.properties.push_back(std::move(property));
    return pack.properties.back().get();
}

// Fills pack.cards, which the map loader searches by name, so it has to run before LoadMaps.
void LoadCards(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kCardsFile, root, errors)) return;
    RecordReader top(errors, kCardsFile, "", root);
    const Json* list = top.Array("cards", true);
    // Comes before the null test, so stray top-level keys are reported even when the list is
    // missing.
    top.Finish();
    if (list == nullptr) return;

    // A wrong count does not end the load: the entries are still read, so their own faults show up
    // in the same run.
    if (list->size() != static_cast<std::size_t>(kCollectionSize)) {
        errors.push_back({kCardsFile, "", "cards",
                          "the collection holds " + std::to_string(kCollectionSize) +
                              " cards (upgrade cards 0-8, guns 9-12, ammunition 13-15, characters 16-29), found " +
                              std::to_string(list->size())});
    }

    std::set<std::string> names;
    std::set<int> types;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& object = (*list)[i];
        auto card = std::make_unique<CardSetting>();
        std::string label;
        // The name is fetched ahead of the reader because the reader's record label needs it. It
        // is tested with contains first, since [] on a const object requires the key to exist.
        if (object.is_object() && object.contains("name") && object["name"].is_string()) label = object["name"].get<std::string>();
        RecordReader r(errors, kCardsFile, RecordName("cards", i, label), object);

        r.Get("name", card->name, true);
        r.GetEnum("type", card->type, CardSetting::TryParseType, CardSetting::TypeName, true);
        r.Get("title", card->title);
        r.Get("sprite", card->sprite);
        r.Get("scale", card->scale, {0.01f, 100.0f});
        r.Get("iconColor", card->iconColor);
        r.GetEnum("purchaseType", card->purchaseType,
                  [](std::string_view n, CardSetting::PurchaseType& out) {
                      if (n == "Gem") out = CardSetting::PurchaseType::Gem;
                      else if (n == "Coin") out = CardSetting::PurchaseType::Coin;
                      else if (n == "XP") out = CardSetting::PurchaseType::XP;
                      else return false;
                      return true;
                  },
                  [](CardSetting::PurchaseType p) -> std::string {
                      switch (p) {
                          case CardSetting::PurchaseType::Gem: return "Gem";
                          case CardSetting::PurchaseType::Coin: return "Coin";
                          case CardSetting::PurchaseType::XP: return "XP";
                      }
                      // Reached for a number that names no purchase type. GetEnum passes this text
                      // back to the parser above, which knows three names only, and so refuses the
                      // number.
                      return std::to_string(static_cast<int>(p));
                  });
        r.Get("gemPrice", card->gemPrice, {-1, 1000000});
        r.Get("coinPrice", card->coinPrice, {-1, 100000000});
        // Read once into a local and copied to both fields so that they agree. Without the key
        // both become false.
        bool useAble = false;
        r.Get("useAble", useAble);
        card->cardData.UseAble = useAble;
        card->useAble = useAble;
        r.Get("isActivate", card->isActivate);
        r.Get("durability", card->durability, {0, 10000});
        // Negative values pass here because other families may use them; guns and ammunition are
        // held to 0 or more further down.
        r.Get("value", card->value, {-1000, 100000});
        r.Get("maxStack", card->maxStack, {1, 99});
        r.Get("maxDurability", card->maxDurability, {0, 10000});
        r.Get("maxLevel", card->maxLevel, {0, 99});
        r.Get("unlockLevel", card->unlockLevel, {0, 999});
        r.Get("researchTimeFormula", card->researchTimeFormula);
        r.Get("coinFormula", card->coinFormula);
        if (const Json* properties = r.Array("Properties")) {
            for (std::size_t k = 0; k < properties->size(); ++k) {
                // Each effect has its own reader and a label such as `cards[3] "Name"
                // Properties[0]`, so its faults point to the exact entry.
                card->Properties.push_back(ReadProperty((*properties)[k], kCardsFile,
                                                        r.Record() + " Properties[" + std::to_string(k) + "]",
                                                        EffectOwner::Card, pack, errors));
            }
        }
        r.Finish();

        // Collection positions are fixed by family: the lobby's choosers and the play records
        // find guns, ammunition and characters by index.
        const int t = static_cast<int>(card->type);
        const Slot slot = SlotOf(static_cast<int>(i));
        // The family is tested first, and the exact type only within it, so a misplaced card gets
        // one of the two messages. Type 103 at index 10 is a gun, but that place needs 100 + 10 -
        // 9 = 101.
        if (t < slot.first || t > slot.last) {
            r.Fail("type", "index " + std::to_string(i) + " must hold " + slot.family + ", got " +
                               CardSetting::TypeName(card->type) + " (" + std::to_string(t) + ")");
        } else if (slot.exact >= 0 && t != slot.exact) {
            r.Fail("type", "index " + std::to_string(i) + " must hold " +
                               CardSetting::TypeName(static_cast<CT>(slot.exact)) + " (" + std::to_string(slot.exact) +
                               "), got " + CardSetting::TypeName(card->type));
        }
        // Has keeps a missing name, already reported by Get, from being reported again as empty.
        if (card->name.empty() && r.Has("name")) r.Fail("name", "must not be empty (it is the save key)");
        // insert gives false for a name already in the set, so the later card is blamed. Empty
        // names are left out.
        if (!card->name.empty() && !names.insert(card->name).second) r.Fail("name", Quoted(card->name) + " is used twice");
        if (!types.insert(t).second) r.Fail("type", CardSetting::TypeName(card->type) + " is used twice");
        // These rules test the final value, so they also cover a default that stayed because the
        // key was absent.
        if (card->maxLevel < 0) r.Fail("maxLevel", "must be 0 or more");
        if (card->maxStack < 1) r.Fail("maxStack", "must be at least 1");
        if (card->unlockLevel < 0) r.Fail("unlockLevel", "must be 0 or more");
        if ((CardSetting::IsGunCard(card->type) || CardSetting::IsAmmoCard(card->type)) && card->value < 0) {
            r.Fail("value", "a gun or ammunition card's value is its base damage, got " + std::to_string(card->value));
        }
        // A card that is usable from the start needs no price. Otherwise 0 and -1 both count as
        // having none.
        if (card->purchaseType == CardSetting::PurchaseType::Gem && card->gemPrice <= 0 && !card->useAble) {
            r.Fail("gemPrice", "a card bought for gems needs a price");
        }
        if (card->purchaseType == CardSetting::PurchaseType::Coin && card->coinPrice <= 0 && !card->useAble) {
            r.Fail("coinPrice", "a card bought for coins needs a price");
        }
        // Faulty cards are added too. Skipping one would shift the cards after it, and the index
        // checks below would look at the wrong records.
        pack.cards.push_back(std::move(card));
    }

    // A new game selects cards 9, 13 and 16: they must be playable before anything is bought.
    for (const int index : {G::GunCardStartIndex, G::AmmoCardStartIndex, G::CharacterCardStartIndex}) {
        // A list that is too short has already been reported by its count.
        if (static_cast<std::size_t>(index) >= pack.cards.size()) continue;
        const CardSetting& card = *pack.cards[static_cast<std::size_t>(index)];
        if (!card.useAble) {
            errors.push_back({kCardsFile, RecordName("cards", static_cast<std::size_t>(index), card.name), "useAble",
                              "a new game starts with this card selected, so it must be usable from the start"});
        }
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
