// items.json, products.json, player.json and research_slots.json.
#include <set>

#include "content/loaders.h"
#include "state/global_data_controller.h"

namespace VeldmarkStudio::Brannock::Content::Detail {

namespace {

using GainType = UIShopSlotModel::GainType;
using SlotType = UIShopSlotModel::Type;

// Matches the exact spelling, case included. On an unknown name it returns false and leaves out as
// it was, so a caller must not take out for a parsed value without testing the result.
bool ParseFieldItem(std::string_view n, ItemSetting::FieldItem& out) {
    if (n == "Coin") out = ItemSetting::FieldItem::Coin;
    else if (n == "Exp") out = ItemSetting::FieldItem::Exp;
    else if (n == "Gem") out = ItemSetting::FieldItem::Gem;
    else return false;
    return true;
}
// The reverse of ParseFieldItem, used to put a kind into an error message.
std::string FieldItemName(ItemSetting::FieldItem t) {
    switch (t) {
        case ItemSetting::FieldItem::Coin: return "Coin";
        case ItemSetting::FieldItem::Exp: return "Exp";
        case ItemSetting::FieldItem::Gem: return "Gem";
    }
    // Reached when the value matches no enumerator. LoadItems can cause that, because it casts a
    // list position to the enum; a surplus entry is then named by its bare number.
    return std::to_string(static_cast<int>(t));
}

// The accepted text is "Goin", matching the enumerator. "Coin" is refused here although
// ParseFieldItem accepts it, so the names in items.json and products.json are not interchangeable.
bool ParseGainType(std::string_view n, GainType& out) {
    if (n == "Goin") out = GainType::Goin;
    else if (n == "Gem") out = GainType::Gem;
    else if (n == "XP") out = GainType::XP;
    else if (n == "RechargeAllEnergy") out = GainType::RechargeAllEnergy;
    else return false;
    return true;
}
std::string GainTypeName(GainType t) {
    switch (t) {
        case GainType::Goin: return "Goin";
        case GainType::Gem: return "Gem";
        case GainType::XP: return "XP";
        case GainType::RechargeAllEnergy: return "RechargeAllEnergy";
    }
    return std::to_string(static_cast<int>(t));
}

// ConsumeAds is the type that frees a product from needing a store identifier and gives its
// counter the "Ads" ending; see CounterPath and LoadProducts.
bool ParseSlotType(std::string_view n, SlotType& out) {
    if (n == "Consume") out = SlotType::Consume;
    else if (n == "ConsumeAds") out = SlotType::ConsumeAds;
    else return false;
    return true;
}
std::string SlotTypeName(SlotType t) {
    switch (t) {
        case SlotType::Consume: return "Consume";
        case SlotType::ConsumeAds: return "ConsumeAds";
    }
    return std::to_string(static_cast<int>(t));
}

// The cloud counter a product bumps (a slash and the counter's path below the player's node).
std::string CounterPath(const Item& item) {
    // An ad product uses the word "Ads" in place of its index. A Goin product with index 2 counts
    // at "/Purchases/Coins/Coin_2", while the ConsumeAds one counts at "/Purchases/Coins/Coin_Ads"
    // whatever its index is.
    const bool ads = item.type == SlotType::ConsumeAds;
    const std::string pack = ads ? "Ads" : std::to_string(item.index);
    switch (item.gainType) {
        case GainType::Goin: return "/Purchases/Coins/Coin_" + pack;
        case GainType::Gem: return "/Purchases/Gems/Gem_" + pack;
        case GainType::XP: return "/Purchases/XPs/XP_" + pack;
        // The full recharge has a single counter, so neither index nor type changes the path.
        case GainType::RechargeAllEnergy: return "/Purchases/Energy/FullRecharge";
    }
    return {};
}

}  // namespace

// Problems are collected in errors rather than thrown or returned, and an item with a bad field is
// still added. The caller has to look at errors to learn whether the pack is usable.
void LoadItems(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kItemsFile, root, errors)) return;
    RecordReader top(errors, kItemsFile, "", root);
    const Json* list = top.Array("items", true);
    top.Finish();
    if (list == nullptr) return;
    // A wrong count does not stop the load, so the faults of the single entries are reported in
    // the same run.
    if (list->size() != 3) errors.push_back({kItemsFile, "", "items", "one item per kind (coin, XP, gem), found " + std::to_string(list->size())});
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = std::make_unique<ItemSetting>();
        RecordReader r(errors, kItemsFile, RecordName("items", i), (*list)[i]);
        r.GetEnum("type", item->type, ParseFieldItem, FieldItemName, true);
        r.Get("model", item->model, true);
        r.Get("mainEffect", item->mainEffect);
        r.Get("subEffect", item->subEffect);
        r.Get("getEffect", item->getEffect);
        r.Get("Value", item->Value, {0, 1000000});
        // The reads on this reader all come before Finish, so a new field belongs above it. Fail
        // and Has are still used afterwards, for the rules that go beyond one field's range.
        r.Finish();
        // The factory indexes the list by the item's type number.
        if (static_cast<int>(item->type) != static_cast<int>(i)) {
            r.Fail("type", "entry " + std::to_string(i) + " must be " + FieldItemName(static_cast<ItemSetting::FieldItem>(i)));
        }
        if (r.Has("model") && item->model.empty()) r.Fail("model", "missing template name");
        // Added even after a failed check, so an item's place in the pack equals its place in the
        // file.
        pack.items.push_back(std::move(item));
    }
}

// Reads the products and checks each against rules that tie its fields together: the gain, the way
// of paying, the pack number and the counter path.
void LoadProducts(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kProductsFile, root, errors)) return;
    RecordReader top(errors, kProductsFile, "", root);
    const Json* list = top.Array("products", true);
    top.Finish();
    if (list == nullptr) return;
    // Shared by the whole list, so a repeated identifier is found across products as well as
    // inside one.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = std::make_unique<Item>();
        RecordReader r(errors, kProductsFile, RecordName("products", i), (*list)[i]);
        r.GetEnum("gainType", item->gainType, ParseGainType, GainTypeName, true);
        r.GetEnum("type", item->type, ParseSlotType, SlotTypeName);
        r.Get("index", item->index, {-1, 99});
        r.Get("value", item->value, {0, 100000000});
        r.Get("path", item->path);
        if (const Json* idList = r.Array("purchaseIds")) {
            for (std::size_t k = 0; k < idList->size(); ++k) {
                Item::PurchaseID id;
                RecordReader p(errors, kProductsFile, r.Record() + " purchaseIds[" + std::to_string(k) + "]", (*idList)[k]);
                p.Get("Platform", id.Platform, true);
                p.Get("Id", id.Id, true);
                p.Finish();
                // Searching with rfind from position 0 can match only at the start, which makes
                // this a "begins with" test. The length test then refuses an identifier that is
                // the bare prefix with nothing after it.
                if (id.Id.rfind(Item::kProductIdPrefix, 0) != 0 || id.Id.size() == std::string(Item::kProductIdPrefix).size()) {
                    p.Fail("Id", "store identifiers read \"" + std::string(Item::kProductIdPrefix) + "\" + the product's own part, got " + Quoted(id.Id));
                }
                // A blank identifier is left out of the set, so two blanks are not also reported
                // as a repeat. Platform is not part of the key: the same Id under two platforms
                // counts as a repeat.
                if (!id.Id.empty() && !ids.insert(id.Id).second) p.Fail("Id", Quoted(id.Id) + " names two products");
                item->purchaseIds.push_back(std::move(id));
            }
        }
        r.Finish();

        // Only these products carry their index in the counter path. That is why the read above
        // admits -1 to 99 and the narrower 0 to 4 is applied here.
        const bool packed = item->gainType != GainType::RechargeAllEnergy && item->type == SlotType::Consume;
        if (packed && (item->index < 0 || item->index > 4)) r.Fail("index", "a pack's number runs from 0 to 4, got " + std::to_string(item->index));
        // A full recharge may leave value at 0, as its effect is not an amount.
        if (item->gainType != GainType::RechargeAllEnergy && item->value < 1) r.Fail("value", "the product must give something");
        if (item->type == SlotType::Consume && item->purchaseIds.empty()) r.Fail("purchaseIds", "a product bought with money needs its store identifier");
        // The path is spelled out in the file but must equal the one derived from the other
        // fields. A paid Gem pack with index 3 has to say "/Purchases/Gems/Gem_3"; changing its
        // index alone makes this check fail.
        const std::string counter = CounterPath(*item);
        if (item->path != counter) r.Fail("path", "this product counts at " + Quoted(counter) + ", got " + Quoted(item->path));
        pack.products.push_back(std::move(item));
    }
}

void LoadPlayer(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kPlayerFile, root, errors)) return;
    // Fields are written straight into the pack, so values read before a failed check stay there.
    PlayerConfig& p = pack.player;
    RecordReader r(errors, kPlayerFile, "player", root);
    r.Get("name", p.name);
    r.Get("template", p.template_, true);
    r.Get("useAI", p.useAI);
    r.Get("useLaserPointer", p.useLaserPointer);
    r.Get("useMuzzleFlare", p.useMuzzleFlare);
    r.Get("useRoll", p.useRoll);
    r.Get("useShadow", p.useShadow);
    r.Get("ShadowProjector", p.ShadowProjector);
    r.Get("useJoystick", p.useJoystick);
    r.Finish();
    // The Has test limits this message to a key that is present but blank, so an absent key does
    // not draw it too.
    if (r.Has("template") && p.template_.empty()) r.Fail("template", "missing template name");
    if (p.useShadow && p.ShadowProjector.empty()) r.Fail("ShadowProjector", "missing template name (useShadow is set)");
}

void LoadResearchSlots(const std::filesystem::path& dir, ContentPack& pack, Errors& errors) {
    Json root;
    if (!ReadJsonFile(dir, kResearchSlotsFile, root, errors)) return;
    RecordReader r(errors, kResearchSlotsFile, "research slots", root);
    r.Get("Prices", pack.researchSlotPrices, {1, 100000000}, 16, true);
    r.Finish();
    // Slots 2 and 3 are bought with Prices[0] and Prices[1].
    const std::size_t needed = static_cast<std::size_t>(GlobalDataController::MaxUpgradeSlotCount - 1);
    if (r.Has("Prices") && pack.researchSlotPrices.size() < needed) {
        r.Fail("Prices", "one price per slot that can be bought (" + std::to_string(needed) + "), found " +
                             std::to_string(pack.researchSlotPrices.size()));
    }
    // Stops at the first bad price. A stored list of 500, 0, -3 gives one message, about the 0.
    for (const int price : pack.researchSlotPrices) {
        if (price < 1) {
            r.Fail("Prices", "prices are above 0, found " + std::to_string(price));
            break;
        }
    }
}

}  // namespace VeldmarkStudio::Brannock::Content::Detail
