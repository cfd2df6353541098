/*
 * Registers the sprites and the template of the round's card choice popup, and builds the popup's
 * object tree. RegisterRoundCardPopup adds the shapes, the card icons and BuildPopup as the
 * template's builder; BuildPopup then composes six slots, an info box, three choosers and the OK
 * button, wiring views to presenters. Images name their sprites by string, so a renamed shape has
 * to change in both places. The slot and chooser buttons look for their view among their parents
 * when clicked, so the nesting built here must be kept.
 */
#include "cards/round_card_popup_builder.h"

#include <cctype>
#include <string>

#include "cards/card_setting.h"
#include "cards/in_game_card_select.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/popup.h"

namespace VeldmarkStudio::Brannock {

namespace {

namespace Select = UI::MVP::InGameCardSelect;
using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectSpec;
using Engine::UI::TextAnchor;

constexpr Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kMuted{0.75f, 0.78f, 0.86f, 1.0f};
// White at zero alpha: it makes a button's image invisible while the button itself stays in place.
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
// BuildPopup places its direct children from the centre of this area, so x runs from -580 to 580
// and y from -320 to 320.
constexpr Vector2 kPopupSize{1160.0f, 640.0f};
constexpr Vector2 kSlotSize{200.0f, 226.0f};
constexpr Vector2 kChooserSize{440.0f, 84.0f};
// Leaves room for the focus frames, which reach 7 past a tile on each side: two neighbouring
// frames take 14 of the 16.
constexpr float kSlotGap = 16.0f;

// Adds a named shape with a fixed corner radius and a white glyph, which is empty unless one is
// given.
void RegisterShape(Engine::UI::SpriteRegistry& registry, const char* name, Engine::UI::SpriteShape shape, Vector2 size,
                   Color color, Color border, float borderWidth, const char* glyph = "") {
    // The first registration of a name wins, so a shape registered earlier under the same name is
    // kept and repeated calls are harmless to it.
    if (registry.Find(name) != Engine::UI::kNoSprite) return;
    Engine::UI::SpriteDef d;
    d.name = name;
    d.shape = shape;
    d.size = size;
    d.color = color;
    d.cornerRadius = 14.0f;
    d.borderColor = border;
    d.borderWidth = borderWidth;
    d.glyph = glyph;
    d.glyphColor = Color::white();
    registry.Register(std::move(d));
}

// The first matching family decides: orange for guns, teal for ammunition, purple for characters.
// Any other type falls through to blue.
Color FamilyColor(CardSetting::CardType type) {
    if (CardSetting::IsGunCard(type)) return {0.93f, 0.52f, 0.2f, 1.0f};
    if (CardSetting::IsAmmoCard(type)) return {0.2f, 0.72f, 0.66f, 1.0f};
    if (CardSetting::IsCharacterCard(type)) return {0.62f, 0.42f, 0.9f, 1.0f};
    return {0.26f, 0.55f, 0.95f, 1.0f};
}

// Builds the short text drawn on a card's icon, at most three characters long. The title is used
// only when the name is empty.
std::string Initials(const CardSetting& card) {
    // From the name the popup shows ("CriticalDamage" -> "CD").
    const std::string& source = card.name.empty() ? card.title : card.name;
    std::string out;
    // True at the beginning and after any character that is neither letter nor digit, so the next
    // letter or digit opens a word. "Fire rate 2" gives "FR2": the small r is taken as a word
    // start and raised, and the digit passes through unchanged.
    bool start = true;
    for (const char c : source) {
        // The character functions need a value in the unsigned char range; a plain char may be
        // negative for bytes above 127.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) == 0) {
            start = true;
            continue;
        }
        // Word starts, and capitals inside a joined name ("MaxHP" -> "MH").
        if ((start || std::isupper(u) != 0) && out.size() < 3) out.push_back(static_cast<char>(std::toupper(u)));
        start = false;
    }
    // A source without letters or digits still gets a visible mark.
    return out.empty() ? "?" : out;
}

// A button that fills its parent, invisible, raising `fn` on the view found on the parent chain.
template <class View>
Engine::UI::Button* HitArea(Engine::Transform* parent, const char* name, void (View::*fn)()) {
    // Created with no label, since the tile around it already carries the texts; the fill lets the
    // whole tile take the click.
    Engine::UI::Button* button = Engine::UI::CreateButton(parent, name, RectSpec::Fill(), "", "UI/White");
    button->gameObject()->GetComponent<Engine::UI::Image>()->SetColor(kClear);
    // Captures only the method, by value, because the parameter is gone by the time of a click.
    // The view is not captured but looked up from the clicked object.
    button->onClick.AddPersistentListener([fn](Engine::GameObject& self) {
        // Starts at the button itself and goes up to the root. The nearest view of the wanted type
        // gets the call, and without one the click does nothing.
        for (Engine::Transform* t = self.transform(); t != nullptr; t = t->parent()) {
            if (auto* v = t->gameObject()->GetComponent<View>()) {
                (v->*fn)();
                return;
            }
        }
    });
    return button;
}

// Uses one point for both the parent's anchor and the element's own pivot. With {0.5, 1.0} the
// element hangs from the parent's top centre by its own top centre, so a y of -22 puts its top
// edge 22 below the parent's.
RectSpec Centered(Vector2 anchor, Vector2 position, Vector2 size) { return RectSpec::At(anchor, anchor, position, size); }

// Builds one tile with three alternative faces (choosable, for sale, locked) under a single view,
// which later shows the face for its state. The index picks the button names without a range
// check, so it must lie within both name lists; BuildPopup passes 0 to 5.
Select::ItemPresenter* BuildSlot(Engine::Transform* parent, int index, Vector2 position) {
    Engine::GameObject* slot = Engine::UI::CreateUiObject("Card Slot " + std::to_string(index + 1), parent,
                                                          RectSpec::At({0.5f, 0.5f}, position, kSlotSize));
    auto* view = slot->AddComponent<Select::ItemView>();

    // The negative inset makes the frame 7 larger than the tile on each side, 214 by 240, which is
    // the size "Cards/Focus" is registered with. It starts hidden.
    Engine::UI::Image* focus = Engine::UI::CreateImage(slot->transform(), "FocusEffect", RectSpec::Fill(-7.0f), "Cards/Focus");
    view->FocusEffect = focus->gameObject();
    focus->gameObject()->SetActive(false);

    // Choosable: picture, level, the stack bar and the whole tile as the select button.
    Engine::UI::Image* select = Engine::UI::CreateImage(slot->transform(), "ObjSelect", RectSpec::Fill(), "Cards/Slot");
    view->ObjSelect = select->gameObject();
    Engine::Transform* s = select->transform();
    view->Icon = Engine::UI::CreateImage(s, "Icon", Centered({0.5f, 1.0f}, {0.0f, -22.0f}, {72.0f, 72.0f}), "");
    view->Level = Engine::UI::CreateText(s, "Level", Centered({0.5f, 1.0f}, {0.0f, -104.0f}, {190.0f, 28.0f}), "", 20, kMuted);
    Engine::UI::Image* bar =
        Engine::UI::CreateImage(s, "Stack Bar", RectSpec::At({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 66.0f}, {160.0f, 16.0f}), "Cards/Bar");
    // An inset of 2 on each side turns the 160 by 16 bar into 156 by 12, the registered size of
    // "Cards/BarFill".
    Engine::UI::Image* fill = Engine::UI::CreateImage(bar->transform(), "Fill", RectSpec::Fill(2.0f), "Cards/BarFill");
    // A filled image shows only a share of itself, so the stack progress is set as an amount from
    // 0 to 1 without resizing the image. It starts empty.
    fill->SetType(Engine::UI::ImageType::Filled);
    fill->SetFillMethod(Engine::UI::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    view->Slider = fill;
    view->Percent = Engine::UI::CreateText(s, "Percent", RectSpec::At({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 34.0f}, {160.0f, 28.0f}), "0%", 22);
    // A child of the choosable face, so it goes inactive together with that face, and the sale
    // face can have a button of its own over the same area.
    HitArea<Select::ItemView>(s, kCardSlotSelectButtonNames[static_cast<std::size_t>(index)], &Select::ItemView::Select);

    // For sale: the price on a coin and the tile as the buy button.
    Engine::UI::Image* add = Engine::UI::CreateImage(slot->transform(), "ObjAdd", RectSpec::Fill(), "Cards/SlotForSale");
    view->ObjAdd = add->gameObject();
    Engine::Transform* a = add->transform();
    Engine::UI::CreateText(a, "Plus", Centered({0.5f, 1.0f}, {0.0f, -20.0f}, {190.0f, 76.0f}), "+", 64, kGold);
    Engine::UI::CreateText(a, "Caption", RectSpec::At({0.5f, 0.5f}, {0.0f, -6.0f}, {190.0f, 28.0f}), "OPEN SLOT", 20, kMuted);
    // The coin spans x from -63 to -29 around the tile's centre line. The price is anchored by its
    // left edge at -22, so it begins 7 to the right of the coin however many digits it has.
    Engine::UI::CreateImage(a, "Coin", RectSpec::At({0.5f, 0.0f}, {0.5f, 0.5f}, {-46.0f, 44.0f}, {34.0f, 34.0f}), "Cards/Coin");
    view->Price = Engine::UI::CreateText(a, "Price", RectSpec::At({0.5f, 0.0f}, {0.0f, 0.5f}, {-22.0f, 44.0f}, {110.0f, 40.0f}), "", 30,
                                         kGold, TextAnchor::MiddleLeft);
    HitArea<Select::ItemView>(a, kCardSlotAddButtonNames[static_cast<std::size_t>(index)], &Select::ItemView::Add);

    // Not yet for sale.
    Engine::UI::Image* empty = Engine::UI::CreateImage(slot->transform(), "ObjEmpty", RectSpec::Fill(), "Cards/SlotLocked");
    view->ObjEmpty = empty->gameObject();
    Engine::UI::CreateText(empty->transform(), "Locked", RectSpec::Fill(), "LOCKED", 22, Color{0.55f, 0.58f, 0.66f, 1.0f});
    // Set only now that all three faces are assigned to the view, so the tile begins as locked
    // until a presenter gives it another state.
    view->SetItemState(Select::ItemState::Empty);

    auto* presenter = slot->AddComponent<Select::ItemPresenter>();
    presenter->View = view;
    return presenter;
}

// Builds one row with a caption, an icon, a name and an arrow at each end. The character, gun and
// ammunition rows differ only in caption, position and button names.
Select::PlayerItemPresenter* BuildChooser(Engine::Transform* parent, const char* name, const char* caption, Vector2 position,
                                          const char* leftName, const char* rightName) {
    Engine::GameObject* root = Engine::UI::CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, position, kChooserSize));
    Engine::UI::CreateImage(root->transform(), "Back", RectSpec::Fill(), "Cards/Row");
    auto* view = root->AddComponent<Select::PlayerItemView>();
    Engine::UI::CreateText(root->transform(), "Caption", Centered({0.5f, 1.0f}, {30.0f, -10.0f}, {220.0f, 22.0f}), caption, 16, kMuted);
    view->Icon = Engine::UI::CreateImage(root->transform(), "Icon", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {72.0f, 72.0f}), "");
    view->Name = Engine::UI::CreateText(root->transform(), "Name", RectSpec::At({0.5f, 0.5f}, {30.0f, -10.0f}, {220.0f, 34.0f}), "", 26);
    // Makes either arrow from one description: the side is both anchor and pivot, and the offset
    // of 10 points inwards, so the two mirror each other.
    const auto arrow = [&](const char* buttonName, const char* label, bool left, void (Select::PlayerItemView::*fn)()) {
        const Vector2 side{left ? 0.0f : 1.0f, 0.5f};
        Engine::UI::Button* b = Engine::UI::CreateButton(root->transform(), buttonName,
                                                         RectSpec::At(side, side, {left ? 10.0f : -10.0f, 0.0f}, {52.0f, 62.0f}),
                                                         label, "UI/Button", 32);
        b->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        // The method is captured by value because this handler outlives the call that makes the
        // arrow. Unlike the tiles' hit areas, it looks only at the direct parent, so the arrows
        // must stay immediate children of the row.
        b->onClick.AddPersistentListener([fn](Engine::GameObject& self) {
            Engine::Transform* p = self.transform()->parent();
            if (auto* v = p != nullptr ? p->gameObject()->GetComponent<Select::PlayerItemView>() : nullptr) (v->*fn)();
        });
        return b->gameObject();
    };
    view->LeftButton = arrow(leftName, "<", true, &Select::PlayerItemView::ClickLeft);
    view->RightButton = arrow(rightName, ">", false, &Select::PlayerItemView::ClickRight);
    auto* presenter = root->AddComponent<Select::PlayerItemPresenter>();
    presenter->View = view;
    return presenter;
}

// Builds the complete popup under the given parent and returns its root, active and with its
// presenter connected.
Engine::GameObject* BuildPopup(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::UI::CreateUiObject(kRoundCardPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, kPopupSize));
    // Kept off while the tree is put together and switched on at the end, so the popup is not
    // active with half of its references set.
    root->SetActive(false);
    root->AddComponent<Engine::UI::Popup>();
    Engine::Transform* r = root->transform();
    Engine::UI::CreateImage(r, "Frame", RectSpec::Fill(), "Cards/Frame");
    // Over the slots' left edge: the right of the row is left for the stage's coin balance.
    Engine::UI::CreateText(r, "Title", RectSpec::At({0.5f, 0.5f}, {0.0f, 0.5f}, {-550.0f, 276.0f}, {400.0f, 48.0f}), "CHOOSE A CARD", 36, kGold,
                           TextAnchor::MiddleLeft);

    auto* presenter = root->AddComponent<Select::PopupPresenter>();
    // The six slots: two rows of three on the left.
    for (int i = 0; i < 6; ++i) {
        // Columns are 216 apart, at x -450, -234 and -18; with tiles 200 wide the block runs from
        // -550 to 82, clear of the right column that starts at 110.
        const float x = -234.0f + (static_cast<float>(i % 3) - 1.0f) * (kSlotSize.x + kSlotGap);
        // Rows are 242 apart: slots 0 to 2 sit at y 91 and slots 3 to 5 at y -151. The presenters
        // are added in this same order, so list position and button name index agree.
        const float y = -30.0f + (i < 3 ? 0.5f : -0.5f) * (kSlotSize.y + kSlotGap);
        presenter->itemPresenters.emplace_back(BuildSlot(r, i, {x, y}));
    }

    // The focused card, the three choosers and OK on the right.
    constexpr float kColumnX = 330.0f;
    // Covers x from 110 to 550, which leaves the same margin of 30 to the frame as the slots have
    // on the left.
    Engine::UI::Image* info = Engine::UI::CreateImage(r, "Info", RectSpec::At({0.5f, 0.5f}, {kColumnX, 180.0f}, {440.0f, 200.0f}), "Cards/Info");
    Engine::Transform* i = info->transform();
    auto* view = root->AddComponent<Select::PopupView>();
    view->Name = Engine::UI::CreateText(i, "Name", RectSpec::At({0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -14.0f}, {310.0f, 40.0f}), "", 28,
                                        Color::white(), TextAnchor::MiddleLeft);
    view->StackCount = Engine::UI::CreateText(i, "StackCount", RectSpec::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-20.0f, -14.0f}, {90.0f, 40.0f}), "",
                                              28, kGold, TextAnchor::MiddleRight);
    Engine::UI::Text* description = Engine::UI::CreateText(i, "Description",
                                                           RectSpec::At({0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -64.0f}, {400.0f, 120.0f}),
                                                           "", 22, kMuted, TextAnchor::UpperLeft);
    // Descriptions can be longer than the 400 wide box, so they wrap within its 120 of height.
    description->SetWrap(true);
    view->Description = description;

    // The three rows step down by 92, their height of 84 plus a gap of 8, at y 20, -72 and -164. A
    // change of the chooser height has to be carried into these positions.
    presenter->characterItemPresenter =
        BuildChooser(r, "Character Chooser", "CHARACTER", {kColumnX, 20.0f}, kCharacterLeftButtonName, kCharacterRightButtonName);
    presenter->weaponItemPresenter = BuildChooser(r, "Weapon Chooser", "GUN", {kColumnX, -72.0f}, kWeaponLeftButtonName, kWeaponRightButtonName);
    presenter->ammoItemPresenter =
        BuildChooser(r, "Ammo Chooser", "AMMUNITION", {kColumnX, -164.0f}, kAmmoLeftButtonName, kAmmoRightButtonName);

    view->BasicButton = Engine::UI::CreateButton(r, kRoundCardOkButtonName, RectSpec::At({0.5f, 0.5f}, {kColumnX, -262.0f}, {440.0f, 64.0f}),
                                                 "OK", "UI/Button", 32);
    presenter->View = view;
    root->SetActive(true);
    return root;
}

}  // namespace

// Gives each card's sprite name a drawn icon: the family colour as background and the card's
// initials on top.
void RegisterCardSprites(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards) {
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    for (const auto& card : cards) {
        // Skips empty entries, cards without a sprite name and names already known. Cards that
        // share a sprite therefore share the icon of the first one, including its colour and
        // initials.
        if (card == nullptr || card->sprite.empty() || registry.Find(card->sprite) != Engine::UI::kNoSprite) continue;
        Engine::UI::SpriteDef d;
        d.name = card->sprite;
        d.shape = Engine::UI::SpriteShape::RoundedRectangle;
        // Matches the 72 by 72 icon boxes of the slots and choosers, so the icon is shown without
        // scaling.
        d.size = {72.0f, 72.0f};
        d.color = FamilyColor(card->type);
        d.cornerRadius = 16.0f;
        d.borderColor = Color{1.0f, 1.0f, 1.0f, 0.8f};
        d.borderWidth = 3.0f;
        d.glyph = Initials(*card);
        d.glyphColor = Color::white();
        d.glyphScale = 0.42f;
        registry.Register(std::move(d));
    }
}

// The shapes, card icons and template are each checked by name, so on a second call only cards
// with new sprite names add any of these.
void RegisterRoundCardPopup(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards) {
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    Engine::UI::RegisterBuiltInSprites(registry);
    using Engine::UI::SpriteShape;
    const Color edge{0.1f, 0.12f, 0.17f, 1.0f};
    // Drawn at the size they are used at, so corners and borders keep their proportions.
    RegisterShape(registry, "Cards/Frame", SpriteShape::RoundedRectangle, kPopupSize, Color{0.13f, 0.15f, 0.22f, 0.97f},
                  Color{0.45f, 0.38f, 0.2f, 1.0f}, 3.0f);
    RegisterShape(registry, "Cards/Slot", SpriteShape::RoundedRectangle, kSlotSize, Color{0.27f, 0.3f, 0.4f, 1.0f}, edge, 2.0f);
    RegisterShape(registry, "Cards/SlotForSale", SpriteShape::RoundedRectangle, kSlotSize, Color{0.2f, 0.2f, 0.26f, 1.0f},
                  Color{0.75f, 0.6f, 0.25f, 1.0f}, 2.0f);
    RegisterShape(registry, "Cards/SlotLocked", SpriteShape::RoundedRectangle, kSlotSize, Color{0.17f, 0.18f, 0.23f, 1.0f}, edge, 2.0f);
    // Grown by twice the 7 that the focus image extends past the tile.
    RegisterShape(registry, "Cards/Focus", SpriteShape::RoundedRectangle, {kSlotSize.x + 14.0f, kSlotSize.y + 14.0f},
                  Color{1.0f, 0.82f, 0.3f, 0.25f}, kGold, 4.0f);
    RegisterShape(registry, "Cards/Info", SpriteShape::RoundedRectangle, {440, 200}, Color{0.22f, 0.25f, 0.34f, 1.0f}, edge, 2.0f);
    RegisterShape(registry, "Cards/Row", SpriteShape::RoundedRectangle, kChooserSize, Color{0.22f, 0.25f, 0.34f, 1.0f}, edge, 2.0f);
    RegisterShape(registry, "Cards/Bar", SpriteShape::RoundedRectangle, {160, 16}, Color{0.1f, 0.11f, 0.15f, 1.0f}, edge, 1.0f);
    RegisterShape(registry, "Cards/BarFill", SpriteShape::RoundedRectangle, {156, 12}, kGold, Color::clear(), 0.0f);
    RegisterShape(registry, "Cards/Coin", SpriteShape::Circle, {34, 34}, kGold, Color{0.6f, 0.42f, 0.08f, 1.0f}, 2.0f, "C");
    RegisterCardSprites(world, cards);
    // The template is checked last, so new card icons are still added when the popup is already
    // registered.
    if (world.FindTemplate(kRoundCardPopupTemplate) != nullptr) return;
    // Hands over the builder function instead of a finished tree. BuildPopup names its root with
    // the same constant, so the template and the object share one name.
    world.RegisterTemplate({kRoundCardPopupTemplate, &BuildPopup});
}

}  // namespace VeldmarkStudio::Brannock
