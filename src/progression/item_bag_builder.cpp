/*
 * Builds the item bag's button, its popup and a counter, and registers the sprites and the popup
 * template they need. BuildItemBag registers first and then wires the parts: a click goes from the
 * button to the view on the same object, and the presenter beside it holds that view and the
 * opener that knows the popup's template name. BuildBagPopup runs when the template is copied and
 * fills a view of its own with rows for coins, XP and gems. RegisterItemBagSprites can also be
 * called alone, by other popups that use the same pictures.
 */
#include "progression/item_bag_builder.h"

#include "economy/shop_look.h"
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
#include "platform/uikit/popup_opener.h"
#include "progression/ui_item_bag.h"
#include "progression/ui_item_count.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectSpec;
using Engine::UI::TextAnchor;

constexpr Color kBagGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kBagMuted{0.75f, 0.78f, 0.86f, 1.0f};
constexpr Vector2 kPopupSize{540.0f, 480.0f};
constexpr Vector2 kCounterSize{190.0f, 88.0f};

void Generated(Engine::UI::SpriteRegistry& registry, const char* name, Engine::UI::SpriteShape shape, Vector2 size, Color color,
               const char* glyph, Color border, float glyphScale = 0.5f, float borderWidth = 3.0f) {
    // A name already in the registry is left alone, so an earlier picture wins and repeated calls
    // add nothing.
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
    d.glyphColor = Color{0.12f, 0.1f, 0.08f, 1.0f};
    d.glyphScale = glyphScale;
    registry.Register(std::move(d));
}

// Writes the created value text into `value`, which is a field of the caller's view. The icon runs
// from x 16 to 64 and the label starts at 80; the value hangs from the right edge, so longer
// numbers grow to the left.
void Row(Engine::Transform* parent, const char* name, float y, const char* icon, const char* label, Color color,
         Engine::Ref<Engine::UI::Text>& value) {
    Engine::GameObject* row = Engine::UI::CreateUiObject(name, parent, RectSpec::At({0.5f, 0.5f}, {0.0f, y}, {440.0f, 64.0f}));
    Engine::UI::CreateImage(row->transform(), "Back", RectSpec::Fill(), "Items/Row");
    Engine::UI::CreateImage(row->transform(), "Icon", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {48.0f, 48.0f}), icon);
    Engine::UI::CreateText(row->transform(), "Label", RectSpec::At({0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {180.0f, 44.0f}), label, 26,
                           kBagMuted, TextAnchor::MiddleLeft);
    value = Engine::UI::CreateText(row->transform(), "Value", RectSpec::At({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {200.0f, 48.0f}),
                                   "+0", 34, color, TextAnchor::MiddleRight);
}

Engine::GameObject* BuildBagPopup(Engine::Transform* parent) {
    Engine::GameObject* root =
        Engine::UI::CreateUiObject(kItemBagPopupTemplate, parent, RectSpec::At({0.5f, 0.5f}, {}, kPopupSize));
    root->SetActive(false);
    root->AddComponent<Engine::UI::Popup>();
    Engine::UI::CreateImage(root->transform(), "Frame", RectSpec::Fill(), "Items/Frame");
    Engine::UI::CreateText(root->transform(), "Title", RectSpec::At({0.5f, 1.0f}, {0.0f, -28.0f}, {480.0f, 48.0f}), "ITEM BAG", 38, kBagGold);
    Engine::UI::CreateText(root->transform(), "Subtitle", RectSpec::At({0.5f, 1.0f}, {0.0f, -80.0f}, {480.0f, 26.0f}),
                           "Collected on this stage", 20, kBagMuted);
    // Added before the rows, because each Row call stores its value text in one of the view's
    // fields.
    auto* view = root->AddComponent<UI::UIItmeBagPopupView>();
    // The rows are 64 high and 74 apart (90, 16, -58), which leaves a gap of 10.
    Row(root->transform(), "Coin Row", 90.0f, "Items/Coin", "COINS", kBagGold, view->Coin);
    Row(root->transform(), "Exp Row", 16.0f, "Items/XP", "XP", ShopLook::kXp, view->Exp);
    Row(root->transform(), "Gem Row", -58.0f, "Items/Gem", "GEMS", ShopLook::kGem, view->Gem);
    Engine::UI::Button* close = Engine::UI::CreateButton(root->transform(), kItemBagCloseButtonName,
                                                         RectSpec::At({0.5f, 0.0f}, {0.0f, 36.0f}, {220.0f, 64.0f}), "CLOSE", "UI/Button", 28);
    // Finds the view by walking up from the clicked button instead of capturing it, so the
    // listener is not tied to one copy of the popup. The trailing parameters take whatever else
    // the event passes.
    close->onClick.AddPersistentListener([](Engine::GameObject& self, auto&&...) {
        for (Engine::Transform* t = self.transform(); t != nullptr; t = t->parent()) {
            if (auto* v = t->gameObject()->GetComponent<UI::UIItmeBagPopupView>()) {
                v->ClickClose();
                return;
            }
        }
    });
    root->AddComponent<UI::UIItmeBagPopupPresenter>()->View = view;
    // Comes last, so the popup turns active once the view, its texts and the presenter's View are
    // all in place.
    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterItemBagSprites(Engine::World& world) {
    Engine::UI::SpriteRegistry& registry = Engine::UI::SpriteRegistry::Install(world);
    // Built-in sprites go in first, so one with a name used below would be kept by Generated.
    Engine::UI::RegisterBuiltInSprites(registry);
    using Engine::UI::SpriteShape;
    Generated(registry, "Items/Coin", SpriteShape::Circle, {64, 64}, kBagGold, "C", Color{0.6f, 0.42f, 0.08f, 1.0f});
    Generated(registry, "Items/XP", SpriteShape::Circle, {64, 64}, ShopLook::kXp, "XP", Color{0.22f, 0.42f, 0.12f, 1.0f});
    Generated(registry, "Items/Gem", SpriteShape::Circle, {64, 64}, ShopLook::kGem, "G", ShopLook::kGemEdge);
    // Three letters get a smaller glyph scale than the default 0.5. The size is that of the bag
    // button, 104 by 104.
    Generated(registry, "Items/Bag", SpriteShape::RoundedRectangle, {104, 104}, Color{0.8f, 0.56f, 0.3f, 1.0f}, "BAG",
              Color{0.42f, 0.26f, 0.1f, 1.0f}, 0.28f);
    // Drawn at the size they are used at, so corners and borders keep their proportions.
    const Color edge{0.1f, 0.12f, 0.17f, 1.0f};
    Generated(registry, "Items/Frame", SpriteShape::RoundedRectangle, kPopupSize, Color{0.13f, 0.15f, 0.22f, 0.97f}, "",
              Color{0.45f, 0.38f, 0.2f, 1.0f});
    // The size repeats the rectangle in Row and has to follow it. The 0.5 is just the default
    // glyph scale, written out to reach the border width after it.
    Generated(registry, "Items/Row", SpriteShape::RoundedRectangle, {440, 64}, Color{0.22f, 0.25f, 0.34f, 1.0f}, "", edge, 0.5f, 2.0f);
    Generated(registry, "Items/Counter", SpriteShape::RoundedRectangle, kCounterSize, Color{0.13f, 0.15f, 0.22f, 0.85f}, "", edge,
              0.5f, 2.0f);
}

void RegisterItemBagPopup(Engine::World& world) {
    // Comes before the template check, so the sprites are registered even where the template
    // already exists.
    RegisterItemBagSprites(world);
    if (world.FindTemplate(kItemBagPopupTemplate) != nullptr) return;
    world.RegisterTemplate({kItemBagPopupTemplate, &BuildBagPopup});
}

ItemBagParts BuildItemBag(Engine::Transform* canvas) {
    Engine::World& world = Engine::World::Current();
    // The opener below refers to the popup by name, so the template is registered before the
    // button exists.
    RegisterItemBagPopup(world);
    ItemBagParts parts;
    world.BeginConstruction();

    // The caption is empty because the generated sprite carries the word BAG itself.
    Engine::UI::Button* button = Engine::UI::CreateButton(
        canvas, kItemBagButtonName, RectSpec::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -20.0f}, {104.0f, 104.0f}), "", "Items/Bag");
    Engine::GameObject* bagObject = button->gameObject();
    auto* view = bagObject->AddComponent<UI::UIItemBagView>();
    button->onClick.AddPersistentListener([](Engine::GameObject& self, auto&&...) {
        if (auto* v = self.GetComponent<UI::UIItemBagView>()) v->ButtonClick();
    });
    auto* opener = bagObject->AddComponent<Engine::UI::PopupOpener>();
    opener->SetTemplateName(kItemBagPopupTemplate);
    auto* bag = bagObject->AddComponent<UI::UIItemBagPresenter>();
    bag->View = view;
    bag->PopupOpener = opener;
    parts.bag = bag;

    // When a counter instance exists already, no second one is built and parts.counter keeps its
    // initial value.
    if (UI::MVP::UIItemCountPresent::Instance == nullptr) {
        // Sits left of the bag button, whose left edge is at -24 - 104 = -128; this right edge at
        // -142 leaves 14 between them. Vertically both are centred on -72.
        Engine::GameObject* count = Engine::UI::CreateUiObject(
            kItemCountObjectName, canvas, RectSpec::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-142.0f, -28.0f}, kCounterSize));
        auto* group = count->AddComponent<Engine::UI::CanvasGroup>();
        Engine::UI::CreateImage(count->transform(), "Back", RectSpec::Fill(), "Items/Counter");
        Engine::UI::CreateImage(count->transform(), "Coin", RectSpec::At({0.0f, 0.5f}, {30.0f, 8.0f}, {36.0f, 36.0f}), "Items/Coin");
        Engine::UI::CreateImage(count->transform(), "XP", RectSpec::At({0.0f, 0.5f}, {52.0f, -12.0f}, {36.0f, 36.0f}), "Items/XP");
        Engine::UI::CreateText(count->transform(), "Label", RectSpec::At({0.5f, 1.0f}, {0.5f, 1.0f}, {28.0f, -8.0f}, {120.0f, 22.0f}), "LEFT", 16,
                               kBagMuted);
        auto* countView = count->AddComponent<UI::MVP::UIItemCountView>();
        countView->CanvasGroup = group;
        countView->RemainCount = Engine::UI::CreateText(count->transform(), "RemainCount",
                                                        RectSpec::At({0.5f, 0.0f}, {0.5f, 0.0f}, {28.0f, 8.0f}, {120.0f, 52.0f}), "4", 42,
                                                        Color::white());
        auto* counter = count->AddComponent<UI::MVP::UIItemCountPresent>();
        counter->View = countView;
        parts.counter = counter;
    }
    world.EndConstruction();
    return parts;
}

}  // namespace VeldmarkStudio::Brannock
