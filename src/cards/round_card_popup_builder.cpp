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
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Vector2 kSlotSize{206.0f, 236.0f};
constexpr float kSlotGap = 18.0f;

void RegisterShape(Engine::UI::SpriteRegistry& registry, const char* name, Engine::UI::SpriteShape shape, Vector2 size,
                   Color color, Color border, float borderWidth, const char* glyph = "") {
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

Color FamilyColor(CardSetting::CardType type) {
    if (CardSetting::IsGunCard(type)) return {0.93f, 0.52f, 0.2f, 1.0f};
    if (CardSetting::IsAmmoCard(type)) return {0.2f, 0.72f, 0.66f, 1.0f};
    if (CardSetting::IsCharacterCard(type)) return {0.62f, 0.42f, 0.9f, 1.0f};
    return {0.26f, 0.55f, 0.95f, 1.0f};
}

std::string Initials(const CardSetting& card) {
    const std::string& source = card.title.empty() ? card.name : card.title;
    std::string out;
    bool start = true;
    for (const char c : source) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) == 0) {
            start = true;
            continue;
        }
        // Word starts, and capitals inside a joined name ("MaxHP" -> "MH").
        if ((start || std::isupper(u) != 0) && out.size() < 3) out.push_back(static_cast<char>(std::toupper(u)));
        start = false;
    }
    return out.empty() ? "?" : out;
}

// A button that fills its parent, invisible, raising `fn` on the view found on the parent chain.
template <class View>
Engine::UI::Button* HitArea(Engine::Transform* parent, const char* name, void (View::*fn)()) {
    Engine::UI::Button* button = Engine::UI::CreateButton(parent, name, RectSpec::Fill(), "", "UI/White");
    button->gameObject()->GetComponent<Engine::UI::Image>()->SetColor(kClear);
    button->onClick.AddPersistentListener([fn](Engine::GameObject& self) {
        for (Engine::Transform* t = self.transform(); t != nullptr; t = t->parent()) {
            if (auto* v = t->gameObject()->GetComponent<View>()) {
                (v->*fn)();
                return;
            }
        }
    });
    return button;
}

Select::ItemPresenter* BuildSlot(Engine::Transform* parent, int index, Vector2 position) {
    Engine::GameObject* slot = Engine::UI::CreateUiObject("Card Slot " + std::to_string(index + 1), parent,
                                                          RectSpec::At({0.5f, 0.5f}, position, kSlotSize));
    auto* view = slot->AddComponent<Select::ItemView>();

    Engine::UI::Image* focus = Engine::UI::CreateImage(slot->transform(), "FocusEffect", RectSpec::Fill(-8.0f), "Cards/Focus");
    view->FocusEffect = focus->gameObject();
    focus->gameObject()->SetActive(false);

    // Choosable: picture, level, the stack bar and the whole tile as the select button.
    Engine::UI::Image* select = Engine::UI::CreateImage(slot->transform(), "ObjSelect", RectSpec::Fill(), "UI/Background");
    view->ObjSelect = select->gameObject();
    Engine::Transform* s = select->transform();
    view->Icon = Engine::UI::CreateImage(s, "Icon", RectSpec::At({0.5f, 1.0f}, {0.0f, -70.0f}, {80.0f, 80.0f}), "");
    view->Level = Engine::UI::CreateText(s, "Level", RectSpec::At({0.5f, 1.0f}, {0.0f, -134.0f}, {190.0f, 30.0f}), "", 22, kMuted);
    Engine::UI::Image* bar = Engine::UI::CreateImage(s, "Stack Bar", RectSpec::At({0.5f, 0.0f}, {0.0f, 56.0f}, {170.0f, 18.0f}), "UI/Panel");
    Engine::UI::Image* fill = Engine::UI::CreateImage(bar->transform(), "Fill", RectSpec::Fill(2.0f), "UI/Fill", kGold);
    fill->SetType(Engine::UI::ImageType::Filled);
    fill->SetFillMethod(Engine::UI::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    view->Slider = fill;
    view->Percent = Engine::UI::CreateText(s, "Percent", RectSpec::At({0.5f, 0.0f}, {0.0f, 26.0f}, {170.0f, 30.0f}), "0%", 22);
    HitArea<Select::ItemView>(s, kCardSlotSelectButtonNames[static_cast<std::size_t>(index)], &Select::ItemView::Select);

    // For sale: the price on a coin and the tile as the buy button.
    Engine::UI::Image* add = Engine::UI::CreateImage(slot->transform(), "ObjAdd", RectSpec::Fill(), "UI/Panel");
    view->ObjAdd = add->gameObject();
    Engine::Transform* a = add->transform();
    Engine::UI::CreateText(a, "Plus", RectSpec::At({0.5f, 1.0f}, {0.0f, -70.0f}, {190.0f, 80.0f}), "+", 72, kGold);
    Engine::UI::CreateText(a, "Caption", RectSpec::At({0.5f, 0.5f}, {0.0f, -12.0f}, {190.0f, 30.0f}), "OPEN SLOT", 22, kMuted);
    Engine::UI::CreateImage(a, "Coin", RectSpec::At({0.5f, 0.0f}, {-52.0f, 46.0f}, {36.0f, 36.0f}), "Cards/Coin");
    view->Price = Engine::UI::CreateText(a, "Price", RectSpec::At({0.5f, 0.0f}, {0.5f, 0.5f}, {18.0f, 46.0f}, {120.0f, 40.0f}), "", 30, kGold,
                                         TextAnchor::MiddleLeft);
    HitArea<Select::ItemView>(a, kCardSlotAddButtonNames[static_cast<std::size_t>(index)], &Select::ItemView::Add);

    // Not yet for sale.
    Engine::UI::Image* empty = Engine::UI::CreateImage(slot->transform(), "ObjEmpty", RectSpec::Fill(), "UI/Panel",
                                                       Color{1.0f, 1.0f, 1.0f, 0.45f});
    view->ObjEmpty = empty->gameObject();
    Engine::UI::CreateText(empty->transform(), "Locked", RectSpec::Fill(), "LOCKED", 24, Color{0.6f, 0.62f, 0.7f, 1.0f});
    view->SetItemState(Select::ItemState::Empty);

    auto* presenter = slot->AddComponent<Select::ItemPresenter>();
    presenter->View = view;
    return presenter;
}

Select::PlayerItemPresenter* BuildChooser(Engine::Transform* parent, const char* name, const char* caption, float y,
                                          const char* leftName, const char* rightName) {
    Engine::GameObject* root =
        Engine::UI::CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, {0.0f, y}, {420.0f, 92.0f}));
    Engine::UI::CreateImage(root->transform(), "Back", RectSpec::Fill(), "UI/Background", Color{1.0f, 1.0f, 1.0f, 0.7f});
    auto* view = root->AddComponent<Select::PlayerItemView>();
    Engine::UI::CreateText(root->transform(), "Caption", RectSpec::At({0.5f, 1.0f}, {40.0f, -16.0f}, {220.0f, 24.0f}), caption, 18,
                           kMuted);
    view->Icon = Engine::UI::CreateImage(root->transform(), "Icon", RectSpec::At({0.0f, 0.5f}, {110.0f, 0.0f}, {80.0f, 80.0f}), "");
    view->Name = Engine::UI::CreateText(root->transform(), "Name", RectSpec::At({0.5f, 0.5f}, {40.0f, -12.0f}, {220.0f, 36.0f}), "", 26);
    const auto arrow = [&](const char* buttonName, const char* label, float x, void (Select::PlayerItemView::*fn)()) {
        Engine::UI::Button* b = Engine::UI::CreateButton(root->transform(), buttonName,
                                                         RectSpec::At({x, 0.5f}, {x == 0.0f ? 34.0f : -34.0f, 0.0f}, {56.0f, 64.0f}),
                                                         label, "UI/Button", 34);
        b->gameObject()->AddComponent<Engine::UI::CanvasGroup>();
        b->onClick.AddPersistentListener([fn](Engine::GameObject& self) {
            Engine::Transform* p = self.transform()->parent();
            if (auto* v = p != nullptr ? p->gameObject()->GetComponent<Select::PlayerItemView>() : nullptr) (v->*fn)();
        });
        return b->gameObject();
    };
    view->LeftButton = arrow(leftName, "<", 0.0f, &Select::PlayerItemView::ClickLeft);
    view->RightButton = arrow(rightName, ">", 1.0f, &Select::PlayerItemView::ClickRight);
    auto* presenter = root->AddComponent<Select::PlayerItemPresenter>();
    presenter->View = view;
    return presenter;
}

Engine::GameObject* BuildPopup(Engine::Transform* parent) {
    Engine::GameObject* root =
        Engine::UI::CreateUiObject(kRoundCardPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, {1200.0f, 680.0f}));
    root->SetActive(false);
    root->AddComponent<Engine::UI::Popup>();
    Engine::UI::CreateImage(root->transform(), "Frame", RectSpec::Fill(), "UI/Panel");
    Engine::UI::CreateText(root->transform(), "Title", RectSpec::At({0.5f, 1.0f}, {0.0f, -38.0f}, {800.0f, 48.0f}), "CHOOSE A CARD", 38,
                           kGold);

    auto* presenter = root->AddComponent<Select::PopupPresenter>();
    // The six slots: two rows of three on the left.
    Engine::GameObject* grid = Engine::UI::CreateUiObject("Cards", root->transform(),
                                                          RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {30.0f, -20.0f}, {660.0f, 500.0f}));
    for (int i = 0; i < 6; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.0f) * (kSlotSize.x + kSlotGap);
        const float y = (i < 3 ? 0.5f : -0.5f) * (kSlotSize.y + kSlotGap);
        presenter->itemPresenters.emplace_back(BuildSlot(grid->transform(), i, {x, y}));
    }

    // The focused card and the three choosers on the right.
    Engine::GameObject* side = Engine::UI::CreateUiObject("Details", root->transform(),
                                                          RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, -10.0f}, {440.0f, 560.0f}));
    Engine::Transform* d = side->transform();
    Engine::UI::CreateImage(d, "Info Back", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {440.0f, 210.0f}), "UI/Background",
                            Color{1.0f, 1.0f, 1.0f, 0.6f});
    auto* view = root->AddComponent<Select::PopupView>();
    view->Name = Engine::UI::CreateText(d, "Name", RectSpec::At({0.5f, 1.0f}, {-40.0f, -30.0f}, {330.0f, 40.0f}), "", 30, Color::white(),
                                        TextAnchor::MiddleLeft);
    view->StackCount = Engine::UI::CreateText(d, "StackCount", RectSpec::At({1.0f, 1.0f}, {-56.0f, -30.0f}, {90.0f, 40.0f}), "", 28, kGold,
                                              TextAnchor::MiddleRight);
    Engine::UI::Text* description =
        Engine::UI::CreateText(d, "Description", RectSpec::At({0.5f, 1.0f}, {0.0f, -122.0f}, {400.0f, 130.0f}), "", 22, kMuted,
                               TextAnchor::UpperLeft);
    description->SetWrap(true);
    view->Description = description;

    presenter->characterItemPresenter = BuildChooser(d, "Character Chooser", "CHARACTER", -40.0f, kCharacterLeftButtonName,
                                                     kCharacterRightButtonName);
    presenter->weaponItemPresenter = BuildChooser(d, "Weapon Chooser", "GUN", -140.0f, kWeaponLeftButtonName, kWeaponRightButtonName);
    presenter->ammoItemPresenter = BuildChooser(d, "Ammo Chooser", "AMMUNITION", -240.0f, kAmmoLeftButtonName, kAmmoRightButtonName);

    view->BasicButton = Engine::UI::CreateButton(root->transform(), kRoundCardOkButtonName,
                                                 RectSpec::At({1.0f, 0.0f}, {1.0f, 0.0f}, {-30.0f, 26.0f}, {440.0f, 72.0f}), "OK",
                                                 "UI/Button", 34);
    presenter->View = view;
    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterCardSprites(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards) {
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    for (const auto& card : cards) {
        if (card == nullptr || card->sprite.empty() || registry.Find(card->sprite) != Engine::UI::kNoSprite) continue;
        Engine::UI::SpriteDef d;
        d.name = card->sprite;
        d.shape = Engine::UI::SpriteShape::RoundedRectangle;
        d.size = {80.0f, 80.0f};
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

void RegisterRoundCardPopup(Engine::World& world, const std::vector<std::unique_ptr<CardSetting>>& cards) {
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    Engine::UI::RegisterBuiltInSprites(registry);
    using Engine::UI::SpriteShape;
    RegisterShape(registry, "Cards/Focus", SpriteShape::RoundedRectangle, {64, 64}, Color{1.0f, 0.82f, 0.3f, 0.18f}, kGold, 5.0f);
    RegisterShape(registry, "Cards/Coin", SpriteShape::Circle, {36, 36}, kGold, Color{0.6f, 0.42f, 0.08f, 1.0f}, 2.0f, "C");
    RegisterCardSprites(world, cards);
    if (world.FindTemplate(kRoundCardPopupTemplate) != nullptr) return;
    world.RegisterTemplate({kRoundCardPopupTemplate, &BuildPopup});
}

}  // namespace VeldmarkStudio::Brannock
