/*
 * Builds the approach guide in code: a sheet with a heading, a track of numbered positions, an
 * empty row for resistances, and the presenter that runs them. Cards and resistance items are not
 * made here; their build functions are registered as templates, which the presenter later
 * instantiates by name. Missing icons are registered as generated pictures before any object is
 * built. The root stays inactive until the view and presenter hold all their references, because
 * waking the presenter already uses the view.
 */
#include "lobby/guide/guide_builder.h"

#include <string>

#include "cards/card_property.h"
#include "lobby/guide/ui_guide_presenter.h"
#include "monsters/monster_settings.h"
#include "monsters/named/ui_named_monster_bar.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"

namespace VeldmarkStudio::Brannock {

namespace {

namespace U = Engine::UI;
using Engine::Color;
using Engine::Vector2;

constexpr Color kSheet{0.08f, 0.09f, 0.12f, 0.88f};
constexpr Color kTrack{0.55f, 0.58f, 0.66f, 0.55f};
constexpr Color kDanger{0.92f, 0.26f, 0.22f, 1.0f};
constexpr Color kText{0.96f, 0.96f, 0.94f, 1.0f};
constexpr Color kMuted{0.70f, 0.73f, 0.80f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.40f, 1.0f};
constexpr float kCardSize = 96.0f;
// Distance between the centres of neighbouring positions. With cards 96 wide it leaves 22 between
// two cards side by side.
constexpr float kPivotGap = 118.0f;

void Generated(const std::string& name, U::SpriteShape shape, Color color, const std::string& glyph) {
    U::SpriteRegistry* registry = U::SpriteRegistry::Current();
    if (registry == nullptr || name.empty() || registry->Find(name) != U::kNoSprite) return;
    U::SpriteDef d;
    d.name = name;
    d.source = U::SpriteSource::Generated;
    d.shape = shape;
    d.size = {72.0f, 72.0f};
    d.color = color;
    d.cornerRadius = 14.0f;
    d.borderColor = Color{1.0f, 1.0f, 1.0f, 0.85f};
    d.borderWidth = 3.0f;
    d.glyph = glyph;
    d.glyphColor = Color{0.12f, 0.04f, 0.04f, 1.0f};
    registry->Register(std::move(d));
}

// The card is anchored at the left middle of its parent and placed by its centre, exactly like the
// track's pivots. UIGuideView copies a pivot's anchored position straight onto a card, so changing
// the anchors on one side only would put cards beside their positions.
Engine::GameObject* BuildCard(Engine::Transform* parent) {
    Engine::GameObject* card = U::CreateUiObject(kGuideItemTemplate, parent, U::RectSpec::At({0, 0.5f}, {0.5f, 0.5f}, {}, {kCardSize, kCardSize + 26}));
    card->SetActive(false);
    U::CreateImage(card->transform(), "Back", U::RectSpec::Fill(), "UI/Panel", Color{0.16f, 0.10f, 0.10f, 0.95f});
    U::Image* icon = U::CreateImage(card->transform(), "MonsterIcon", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -6}, {kCardSize - 24, kCardSize - 24}), "",
                                    Color::white());
    icon->SetPreserveAspect(true);
    U::Text* title = U::CreateText(card->transform(), "Title", U::RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 4}, {kCardSize + 30, 40}), "", 15, kText);
    title->SetWrap(true);
    auto* item = card->AddComponent<GuideItem>();
    item->Title = title;
    item->MonsterIcon = icon;
    card->SetActive(true);
    return card;
}

// Anchored at the top centre of its parent, so the presenter can centre a row by spreading its
// offsets evenly around 0. The item stays inactive until its presenter has its view.
Engine::GameObject* BuildResistanceItem(Engine::Transform* parent) {
    Engine::GameObject* item = U::CreateUiObject(kGuideResistanceItemTemplate, parent, U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {}, {230, 52}));
    item->SetActive(false);
    U::CreateImage(item->transform(), "Back", U::RectSpec::Fill(), "UI/Panel", Color{0.10f, 0.11f, 0.15f, 0.9f});
    auto* view = item->AddComponent<UIResistanceItemView>();
    view->CanvasGroup = item->AddComponent<U::CanvasGroup>();
    view->Icon = U::CreateImage(item->transform(), "Icon", U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {8, 0}, {36, 36}), "", Color::white());
    view->Name = U::CreateText(item->transform(), "Name", U::RectSpec::At({0, 1}, {0, 1}, {52, -2}, {170, 24}), "", 17, kMuted,
                               U::TextAnchor::MiddleLeft);
    view->Description = U::CreateText(item->transform(), "Description", U::RectSpec::At({0, 0}, {0, 0}, {52, 2}, {170, 26}), "", 21, kGold,
                                      U::TextAnchor::MiddleLeft);
    item->AddComponent<UIResistanceItemPresenter>()->View = view;
    item->SetActive(true);
    return item;
}

}  // namespace

void RegisterGuideTemplates(Engine::World& world) {
    // Looking the name up first lets a second guide be built in the same world without registering
    // the template twice.
    if (world.FindTemplate(kGuideItemTemplate) == nullptr) world.RegisterTemplate({kGuideItemTemplate, BuildCard});
    if (world.FindTemplate(kGuideResistanceItemTemplate) == nullptr) {
        world.RegisterTemplate({kGuideResistanceItemTemplate, BuildResistanceItem});
    }
}

UIGuidePresenter* BuildNamedMonsterGuide(Engine::Transform* canvas, std::span<const MonsterSettings* const> named) {
    RegisterGuideTemplates(Engine::World::Current());
    for (const MonsterSettings* monster : named) {
        if (monster == nullptr) continue;
        // The picture shows the first character of the monster's name; an empty name gives an
        // empty glyph.
        Generated(monster->Icon(), U::SpriteShape::Circle, kDanger, monster->Name().substr(0, 1));
        for (const CardProperty* property : monster->Propertys()) {
            if (property != nullptr) Generated(property->Icon(), U::SpriteShape::RoundedRectangle, kGold, "");
        }
    }
    // Three gaps, one card width and a margin of 24 on either side: 118 * 3 + 96 + 48 = 498.
    const float width = kPivotGap * static_cast<float>(kGuidePivotCount - 1) + kCardSize + 48;
    Engine::GameObject* root = U::CreateUiObject(kNamedMonsterGuide, canvas, U::RectSpec::At({1, 1}, {1, 1}, {-24, -120}, {width, 280}));
    root->SetActive(false);  // woken once every part is wired
    auto* group = root->AddComponent<U::CanvasGroup>();
    Engine::Transform* t = root->transform();
    U::Image* sheet = U::CreateImage(t, "Sheet", U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {}, {width, 200}), "UI/Panel", kSheet);
    // Lets clicks pass through the sheet to whatever lies behind it.
    sheet->SetRaycastTarget(false);
    U::CreateText(t, "Heading", U::RectSpec::At({0, 1}, {0, 1}, {16, -6}, {width - 32, 30}), "NAMED MONSTER APPROACHING", 18, kDanger,
                  U::TextAnchor::MiddleLeft);

    // The track: position 0 on the left where the monster arrives, further rounds to the right.
    Engine::GameObject* track = U::CreateUiObject("Track", t, U::RectSpec::At({0, 1}, {0, 1}, {24, -40}, {width - 48, 150}));
    // Starts half a card in, at 48, and runs 354 to end at 402, the centre of the last position. A
    // change to the pivots' x must be made here too.
    U::CreateImage(track->transform(), "Line", U::RectSpec::At({0, 0.5f}, {0, 0.5f}, {kCardSize / 2, 8}, {kPivotGap * (kGuidePivotCount - 1), 6}),
                   "UI/White", kTrack);
    auto* view = root->AddComponent<UIGuideView>();
    view->CanvasGroup = group;
    for (int i = 0; i < kGuidePivotCount; ++i) {
        // Gives 48, 166, 284 and 402. The half card at each end keeps the outermost cards inside
        // the track's width of 450.
        const float x = kCardSize / 2 + kPivotGap * static_cast<float>(i);
        Engine::GameObject* pivot =
            U::CreateUiObject("Pivot " + std::to_string(i), track->transform(), U::RectSpec::At({0, 0.5f}, {0.5f, 0.5f}, {x, 8}, {18, 18}));
        pivot->AddComponent<U::Image>("UI/Knob")->SetColor(i == 0 ? kDanger : kTrack);
        U::CreateText(track->transform(), "Pivot Label " + std::to_string(i), U::RectSpec::At({0, 0}, {0.5f, 0}, {x, -8}, {110, 22}),
                      i == 0 ? "THIS ROUND" : i == 1 ? "NEXT ROUND" : std::to_string(i) + " ROUNDS", 14, i == 0 ? kDanger : kMuted);
        // The index in Pivots is the position number the presenter uses, so they must be added
        // from left to right, with the arrival position first.
        view->Pivots.emplace_back(pivot->transform());
    }

    // Begins 6 below the sheet, which is 200 high, and ends at 266, within the root's height of
    // 280.
    Engine::GameObject* resistance = U::CreateUiObject("Resistance", t, U::RectSpec::At({0.5f, 1}, {0.5f, 1}, {0, -206}, {width, 60}));

    auto* presenter = root->AddComponent<UIGuidePresenter>();
    presenter->View = view;
    presenter->ItemTemplate = kGuideItemTemplate;
    presenter->Resistance = resistance->transform();
    presenter->ResistanceItemTemplate = kGuideResistanceItemTemplate;
    root->SetActive(true);
    return presenter;
}

}  // namespace VeldmarkStudio::Brannock
